// A bare createRec stream for server tests: writes exactly what a test says
// and collects what the server sends, without the client library's logic.
#pragma once

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link_protocol.h"
#include "wenlora.grpc.pb.h"

class RawStream {
public:
    // `read` false: never reads (a client that stopped reading).
    RawStream(int port, const std::string* token, bool read = true) {
        grpc::ChannelArguments args;
        args.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
        channel_ = grpc::CreateCustomChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials(),
                                             args);
        stub_ = Wenlora::Wenlora::NewStub(channel_);
        if (token) context_.AddMetadata(companion::kTokenMetadataKey, *token);
        stream_ = stub_->createRec(&context_);
        if (read) reader_ = std::thread([this] { readLoop(); });
    }
    ~RawStream() {
        context_.TryCancel();
        if (reader_.joinable()) reader_.join();
    }

    bool send(const std::string& name, const std::string& command,
              const std::map<std::string, std::string>& params = {}, const std::string& data = std::string()) {
        Wenlora::WenloraParam msg;
        msg.set_clientname(name);
        msg.set_command(command);
        for (const auto& kv : params) (*msg.mutable_params())[kv.first] = kv.second;
        msg.set_data(data);
        return stream_->Write(msg);
    }

    // The next message, or false after `timeout` (or when the stream ended).
    bool next(Wenlora::WenloraParam* out, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_for(lock, timeout, [this] { return !received_.empty() || ended_; })) return false;
        if (received_.empty()) return false;
        *out = received_.front();
        received_.pop_front();
        return true;
    }

    // Waits until the server ended the stream; its status.
    grpc::Status waitEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_for(lock, timeout, [this] { return ended_; })) return grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, "still open");
        return status_;
    }

    // Hangs up cleanly: the server sees the end of the stream.
    void close() {
        stream_->WritesDone();
        waitEnd();
    }

private:
    void readLoop() {
        Wenlora::WenloraParam msg;
        while (stream_->Read(&msg)) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(msg);
            cv_.notify_all();
        }
        grpc::Status status = stream_->Finish();
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        ended_ = true;
        cv_.notify_all();
    }

    std::shared_ptr<grpc::Channel> channel_;
    std::unique_ptr<Wenlora::Wenlora::Stub> stub_;
    grpc::ClientContext context_;
    std::unique_ptr<grpc::ClientReaderWriter<Wenlora::WenloraParam, Wenlora::WenloraParam>> stream_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Wenlora::WenloraParam> received_;
    bool ended_ = false;
    grpc::Status status_;
    std::thread reader_;
};
