/*
 * Records mono 16-bit audio through PortAudio and hands each block to a registered callback.
 * StartRecord opens and starts the stream; PortAudio then calls paOutStreamBk, which passes the
 * samples to AudioCBImpl. ojbMutex covers the stream's life cycle and cbMutex_ the callback with
 * its user data, so audio delivery never waits for a start or stop in progress.
 */
#include "record.h"

#include <portaudio.h>

#include <cstdio>

namespace {

int paOutStreamBk(const void* input, void*, unsigned long frameCount, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* userData) {
    // The length is in bytes: one channel of two-byte samples, so 160 frames give 320.
    if (input && userData)
        static_cast<Record*>(userData)->AudioCBImpl(static_cast<const char*>(input), static_cast<int>(frameCount * 2));
    return paContinue;
}

}  // namespace

Record::~Record() { StopRecord(); }

// The caller holds ojbMutex. The stream is closed before the library is terminated, and clearing
// both members makes a repeated call do nothing.
void Record::closeLocked() {
    if (in_stream) {
        Pa_CloseStream(in_stream);
        in_stream = nullptr;
    }
    if (paInitialised_) {
        Pa_Terminate();
        paInitialised_ = false;
    }
}

bool Record::failLocked(int err) {
    closeLocked();
    std::printf("An error occured while using the portaudio stream\n");
    std::printf("Error number: %d\n", err);
    std::printf("Error message: %s\n", Pa_GetErrorText(err));
    return false;
}

bool Record::StartRecord(int device) {
    mutex_guard<thread_mutex> guard(ojbMutex);
    closeLocked();

    PaError err = Pa_Initialize();
    if (err != paNoError) return failLocked(err);
    // Set only after success, because a failed Pa_Initialize must not be matched by Pa_Terminate.
    paInitialised_ = true;

    // The default lookup can itself return a negative index when there is no input device, hence
    // the range check after it.
    if (device < 0) device = Pa_GetDefaultInputDevice();
    const PaDeviceInfo* info = device >= 0 && device < Pa_GetDeviceCount() ? Pa_GetDeviceInfo(device) : nullptr;
    if (!info || info->maxInputChannels < 1) return failLocked(device < 0 ? paNoError : paInvalidDevice);

    PaStreamParameters input{};
    input.device = device;
    input.channelCount = 1;
    input.sampleFormat = paInt16;
    input.suggestedLatency = info->defaultLowInputLatency;
    input.hostApiSpecificStreamInfo = nullptr;
    PaStream* stream = nullptr;
    err = Pa_OpenStream(&stream, &input, nullptr, kSampleRate, kFramesPerBuffer, paNoFlag, paOutStreamBk, this);
    if (err != paNoError) {
        std::printf("Pa_OpenStream intputParameters.device:%d, err:%d\n", device, err);
        return failLocked(err);
    }
    // Stored before the start, so that failLocked closes the stream if Pa_StartStream fails.
    in_stream = stream;
    err = Pa_StartStream(stream);
    if (err != paNoError) return failLocked(err);
    return true;
}

bool Record::StopRecord() {
    mutex_guard<thread_mutex> guard(ojbMutex);
    closeLocked();
    return true;
}

int Record::setAudioCb(AudioCB cb, void* user_data) {
    mutex_guard<thread_mutex> guard(cbMutex_);
    cb_ = cb;
    user_data_ = user_data;
    return 0;
}

void Record::AudioCBImpl(const char* data, int len) {
    // Held during the callback, so setAudioCb on another thread waits until a running call of the
    // old callback has returned.
    mutex_guard<thread_mutex> guard(cbMutex_);
    if (cb_) cb_("AudioCBAudioData", data, len, user_data_);
}
