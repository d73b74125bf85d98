/*
 * Serves one client stream per createRec call, on the thread gRPC runs the call on. After the
 * token check it wraps the stream in a StreamSession, whose own thread does the writing, so this
 * thread only reads. handleMessage sorts each message into heartbeat, login or request and passes
 * it to the observer. When reading ends, the observer is told first and the session is finished
 * after that.
 */
#include "RouteGuideImpl.h"

#include <stdexcept>

#include "LinkLog.h"
#include "ParamCodec.h"
#include "ServerToken.h"
#include "link_protocol.h"

std::atomic<uint64_t> RouteGuideImpl::nextStreamId_{1};

RouteGuideImpl::RouteGuideImpl(StreamStatusNotify* notify_, const std::string& token, StreamLimits limits)
    : notify(notify_), token_(token), limits_(limits) {}

bool RouteGuideImpl::authorised(grpc::ServerContext* context) const {
    const auto& metadata = context->client_metadata();
    auto it = metadata.find(companion::kTokenMetadataKey);
    if (it == metadata.end()) return false;
    // The metadata value is not null-terminated, so the text is built from its pointer and length.
    return companion::tokensEqual(token_, std::string(it->second.data(), it->second.size()));
}

grpc::Status RouteGuideImpl::createRec(grpc::ServerContext* context, GRPC_STREAM* stream) {
    if (!authorised(context)) {
        LINK_LOG_WARN("RouteGuideImpl::createRec | refused a stream without the right token, peer:%s",
                      context->peer().c_str());
        return grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "missing or wrong token");
    }
    context->AddInitialMetadata(companion::kAcceptedMetadataKey, "1");
    // The headers leave at once, so the client learns that it was accepted without having to wait
    // for a first answer.
    stream->SendInitialMetadata();
    auto session = std::make_shared<StreamSession>(nextStreamId_++, context, stream, limits_.queueLimit);

    Wenlora::WenloraParam msg;
    while (stream->Read(&msg)) {
        // An exception costs only the message that caused it; the stream goes on being read.
        try {
            handleMessage(session, msg);
        } catch (const std::out_of_range& ex) {
            LINK_LOG_ERROR("RouteGuideImpl::createRec | out_of_range ex:%s,", ex.what());
        } catch (const std::exception& ex) {
            LINK_LOG_ERROR("RouteGuideImpl::createRec | exception ex:%s,", ex.what());
        }
    }
    notify->onStreamClosed(session);
    // This has to end before the return: gRPC owns `context` and `stream`, and the writer thread
    // must not touch them once the call is over.
    session->finish(limits_.closeDrain);
    LINK_LOG_WARN("RouteGuideImpl::createRec | exit");
    return grpc::Status::OK;
}

void RouteGuideImpl::handleMessage(const std::shared_ptr<StreamSession>& session, const Wenlora::WenloraParam& msg) {
    const std::string& name = msg.clientname();
    const std::string& command = msg.command();
    // Before a login any name passes. Afterwards a message under another name is dropped here, a
    // second login included, and the stream stays open.
    if (!session->loginName().empty() && name != session->loginName()) {
        LINK_LOG_WARN("RouteGuideImpl::createRec | stream of %s sent as %s, cmd:%s, refused",
                      session->loginName().c_str(), name.c_str(), command.c_str());
        return;
    }
    if (command == companion::kCmdHeartbeat) {
        notify->onHeartbeat(name, session);
        LINK_LOG_INFO("RouteGuideImpl::createRec | clientname:%s, cmd:%s", name.c_str(), command.c_str());
        return;
    }
    if (command == companion::kCmdLogin) {
        LINK_LOG_INFO("RouteGuideImpl::createRec | clientname:%s, cmd:%s", name.c_str(), command.c_str());
        notify->onStreamConnected(name, session);
        return;
    }
    ImeParamsBodyPtr body = companion::messageToBody(msg);
    if (const std::string* text = body->param("str")) {
        LINK_LOG_DEBUG("RouteGuideImpl::createRec | str:%s", text->c_str());
    }
    notify->onRequest(session, body);
    LINK_LOG_INFO("RouteGuideImpl::createRec | clientname:%s, cmd:%s", name.c_str(), command.c_str());
}
