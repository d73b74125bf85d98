// Microphone capture: 16 kHz, mono, 16-bit PCM in blocks of 1,024 frames,
// handed to one registered callback on PortAudio's audio thread.
#pragma once

#include "mutex.h"

// (type "AudioCBAudioData", PCM bytes, byte count, user data)
typedef void (*AudioCB)(const char* type, const char* data, int len, void* user_data);

class RecordBase {
public:
    virtual ~RecordBase() {}
    virtual int init() = 0;
    virtual int finit() = 0;
    // `device` < 0: the default input device. True while recording.
    virtual bool StartRecord(int device) = 0;
    virtual bool StopRecord() = 0;
    // After it returns, no block reaches the previous callback.
    virtual int setAudioCb(AudioCB cb, void* user_data) = 0;
};

class Record : public RecordBase {
public:
    static constexpr double kSampleRate = 16000.0;
    static constexpr unsigned long kFramesPerBuffer = 1024;

    Record() = default;
    ~Record() override;
    int init() override { return 0; }
    int finit() override { return 0; }
    bool StartRecord(int device) override;
    // Closes the stream (audio not yet delivered is dropped) and releases
    // PortAudio again; returns true, also when nothing was recording.
    bool StopRecord() override;
    int setAudioCb(AudioCB cb, void* user_data) override;
    void AudioCBImpl(const char* data, int len);

private:
    void closeLocked();
    bool failLocked(int err);

    void* in_stream = nullptr;     // PaStream*; null while not recording
    bool paInitialised_ = false;   // one Pa_Initialize is held, ended by Pa_Terminate
    thread_mutex ojbMutex;         // in_stream, paInitialised_
    AudioCB cb_ = nullptr;
    thread_mutex cbMutex_;         // cb_, user_data_
    void* user_data_ = nullptr;
};
