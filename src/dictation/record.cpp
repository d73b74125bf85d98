/*
 * Captures microphone audio through a PortAudio library that is bound at run time with dlopen and
 * dlsym. StartRecord closes whatever is still open, initialises PortAudio, checks the device and
 * opens the stream. From then on PortAudio's thread enters paOutStreamBk, which passes the samples
 * through AudioCBImpl to the registered callback. ojbMutex covers the stream and cbMutex_ the
 * callback. The audio path here takes just cbMutex_, so a close under ojbMutex can wait for a
 * block in delivery without blocking it.
 */
#include "record.h"

#include <dlfcn.h>
#include <portaudio.h>

#include <cstdio>
#include <mutex>

namespace {

// PortAudio, and the sound systems it brings (ALSA, JACK), are loaded when
// the first recording starts: typing never needs them, and loaded with the
// module they cost every fcitx start time and memory. Never unloaded.
struct PortAudio {
    decltype(&Pa_Initialize) Initialize = nullptr;
    decltype(&Pa_Terminate) Terminate = nullptr;
    decltype(&Pa_GetErrorText) GetErrorText = nullptr;
    decltype(&Pa_GetDefaultInputDevice) GetDefaultInputDevice = nullptr;
    decltype(&Pa_GetDeviceCount) GetDeviceCount = nullptr;
    decltype(&Pa_GetDeviceInfo) GetDeviceInfo = nullptr;
    decltype(&Pa_OpenStream) OpenStream = nullptr;
    decltype(&Pa_StartStream) StartStream = nullptr;
    decltype(&Pa_CloseStream) CloseStream = nullptr;

    // Null when the library or one of its functions is missing. Loaded once
    // per process: the audio library is never unloaded.
    static const PortAudio* get() {
        static std::once_flag once;
        static PortAudio pa;
        static bool loaded = false;
        // The outcome is kept for the life of the process: after a failed load this returns null
        // each time, and no second dlopen is tried.
        std::call_once(once, [] { loaded = pa.load(); });
        return loaded ? &pa : nullptr;
    }

private:
    template <class Fn>
    static bool find(void* lib, const char* name, Fn& fn) {
        // decltype of the PortAudio declarations gives Fn the exact signature, so the cast from
        // dlsym's void* needs no hand-written types.
        fn = reinterpret_cast<Fn>(::dlsym(lib, name));
        return fn != nullptr;
    }
    bool load() {
        void* lib = ::dlopen("libportaudio.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            std::printf("PortAudio cannot be loaded: %s\n", why ? why : "");
            return false;
        }
        // The chain stops at the first missing function and leaves the remaining pointers null,
        // which is why get() hides the whole table unless load() succeeded.
        return find(lib, "Pa_Initialize", Initialize) && find(lib, "Pa_Terminate", Terminate) &&
               find(lib, "Pa_GetErrorText", GetErrorText) &&
               find(lib, "Pa_GetDefaultInputDevice", GetDefaultInputDevice) &&
               find(lib, "Pa_GetDeviceCount", GetDeviceCount) && find(lib, "Pa_GetDeviceInfo", GetDeviceInfo) &&
               find(lib, "Pa_OpenStream", OpenStream) && find(lib, "Pa_StartStream", StartStream) &&
               find(lib, "Pa_CloseStream", CloseStream);
    }
};

int paOutStreamBk(const void* input, void*, unsigned long frameCount, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* userData) {
    if (input && userData)
        static_cast<Record*>(userData)->AudioCBImpl(static_cast<const char*>(input), static_cast<int>(frameCount * 2));
    return paContinue;
}

}  // namespace

// PortAudio holds a raw pointer to this object as user data, so the stream has to be closed before
// the members go away.
Record::~Record() { StopRecord(); }

// The caller holds ojbMutex. Calling it with nothing open is harmless, so the start, stop and
// failure paths can share it.
void Record::closeLocked() {
    if (!in_stream && !paInitialised_) return;
    const PortAudio* pa = PortAudio::get();  // loaded: a recording was started
    // The stream goes first, because it belongs to the PortAudio session that Terminate ends.
    if (in_stream) {
        pa->CloseStream(in_stream);
        in_stream = nullptr;
    }
    if (paInitialised_) {
        pa->Terminate();
        paInitialised_ = false;
    }
}

// Undoes whatever StartRecord had set up so far, then prints the reason. It returns false so that
// a caller can clean up and report failure in one statement. The caller holds ojbMutex.
bool Record::failLocked(int err) {
    closeLocked();
    std::printf("An error occured while using the portaudio stream\n");
    std::printf("Error number: %d\n", err);
    std::printf("Error message: %s\n", PortAudio::get()->GetErrorText(err));
    return false;
}

bool Record::StartRecord(int device) {
    mutex_guard<thread_mutex> guard(ojbMutex);
    const PortAudio* pa = PortAudio::get();
    if (!pa) return false;
    // A start during a recording therefore acts as a restart: the old stream is closed and its
    // Pa_Initialize balanced before a new one is made.
    closeLocked();

    PaError err = pa->Initialize();
    if (err != paNoError) return failLocked(err);
    // Set after the check, so a failed Initialize is not matched by a Terminate.
    paInitialised_ = true;

    // This can still leave a negative index when there is no default input, so the range check
    // below covers both cases. With 3 devices, indexes 0 to 2 are looked up, while 3 gives a null
    // info and paInvalidDevice.
    if (device < 0) device = pa->GetDefaultInputDevice();
    const PaDeviceInfo* info =
        device >= 0 && device < pa->GetDeviceCount() ? pa->GetDeviceInfo(device) : nullptr;
    if (!info || info->maxInputChannels < 1) return failLocked(device < 0 ? paNoError : paInvalidDevice);

    PaStreamParameters input{};
    input.device = device;
    input.channelCount = 1;
    input.sampleFormat = paInt16;
    input.suggestedLatency = info->defaultLowInputLatency;
    input.hostApiSpecificStreamInfo = nullptr;
    PaStream* stream = nullptr;
    // The null third argument is the output side: the stream is input only.
    err = pa->OpenStream(&stream, &input, nullptr, kSampleRate, kFramesPerBuffer, paNoFlag, paOutStreamBk, this);
    if (err != paNoError) {
        std::printf("Pa_OpenStream intputParameters.device:%d, err:%d\n", device, err);
        return failLocked(err);
    }
    // Stored before StartStream, so that failLocked also closes a stream that opened but did not
    // start.
    in_stream = stream;
    err = pa->StartStream(stream);
    if (err != paNoError) return failLocked(err);
    return true;
}

bool Record::StopRecord() {
    mutex_guard<thread_mutex> guard(ojbMutex);
    closeLocked();
    return true;
}

int Record::setAudioCb(AudioCB cb, void* user_data) {
    // AudioCBImpl holds this lock while the callback runs, so the swap waits for a block in
    // delivery. The function and its user data change together and are never seen mixed.
    mutex_guard<thread_mutex> guard(cbMutex_);
    cb_ = cb;
    user_data_ = user_data;
    return 0;
}

void Record::AudioCBImpl(const char* data, int len) {
    mutex_guard<thread_mutex> guard(cbMutex_);
    if (cb_) cb_("AudioCBAudioData", data, len, user_data_);
}
