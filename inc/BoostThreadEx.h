// A worker thread with a queue of numbered commands.
//
// Any thread posts a command (a code plus a shared parameter); the worker
// takes commands off the queue and hands each to ProcessCommand of the
// subclass, one at a time, outside the queue's lock, so ProcessCommand may
// itself post or clear commands.
//
// Lifetime: the worker starts in the constructor and runs until Stop().
// A subclass MUST call Stop() first thing in its own destructor: once the
// subclass part is destroyed the worker must no longer be able to call its
// ProcessCommand. The base destructor stops and joins as a last resort.
// While idle the worker sleeps on a condition variable and wakes only for a
// new command or a stop request.
#pragma once

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <cstdint>
#include <list>

#include "crash_support.h"

struct CBoostThreadExCommand {
    uint32_t nCmd = 0;  // meaning belongs to the subclass
    // A boost::shared_ptr<T> to the parameter; take it out with
    // boost::any_cast<boost::shared_ptr<T>>.
    boost::any anyParam;
};
using CCmdPtr = boost::shared_ptr<CBoostThreadExCommand>;

class CBoostThreadEx {
public:
    // swapCommand: each pass takes every pending command at once (commands
    // posted meanwhile wait for the next pass); otherwise one per pass.
    // emptySleepMillseconds is kept for the owners' records; the worker no
    // longer polls, it waits for work.
    CBoostThreadEx(bool swapCommand, int emptySleepMillseconds)
        : swapCommand_(swapCommand), emptySleepMillseconds_(emptySleepMillseconds) {
        thread_.reset(new boost::thread([this] {
            wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
            ThreadRoutine();
        }));
    }

    virtual ~CBoostThreadEx() { Stop(); }

    CBoostThreadEx(const CBoostThreadEx&) = delete;
    CBoostThreadEx& operator=(const CBoostThreadEx&) = delete;

    template <class T>
    void PostCommand(uint32_t nCmd, const boost::shared_ptr<T>& param) {
        CCmdPtr cmd(new CBoostThreadExCommand);
        cmd->nCmd = nCmd;
        cmd->anyParam = param;
        {
            boost::lock_guard<boost::mutex> guard(mutex_);
            lstCmd_.push_back(cmd);
        }
        cond_.notify_one();
    }

    // Drops every command still queued. A command the worker already took
    // (running, or waiting in a swap-mode pass) still runs.
    void ClearCommand() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        lstCmd_.clear();
    }

    // Asks the worker to finish the command it is running and end, then
    // waits for it. Commands not yet run are dropped. Safe to call more than
    // once and from ProcessCommand itself (the worker then ends after it
    // returns, without being joined by itself).
    void Stop() {
        {
            boost::lock_guard<boost::mutex> guard(mutex_);
            stopping_ = true;
        }
        cond_.notify_all();
        if (thread_ && thread_->joinable() && thread_->get_id() != boost::this_thread::get_id())
            thread_->join();
    }

    bool IsStopping() const {
        boost::lock_guard<boost::mutex> guard(mutex_);
        return stopping_;
    }

    int emptySleepMillseconds() const { return emptySleepMillseconds_; }

protected:
    // Runs on the worker thread, never under the queue's lock. Must not let
    // an exception escape; unknown codes are ignored.
    virtual void ProcessCommand(const CBoostThreadExCommand& /*cmd*/) {}

    void ThreadRoutine() {
        while (CommandLoop()) {
        }
    }

    // One pass: waits for work, then runs one command (single mode) or every
    // command taken at once (swap mode). False once a stop was requested.
    bool CommandLoop() {
        std::list<CCmdPtr> taken;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            cond_.wait(lock, [this] { return stopping_ || !lstCmd_.empty(); });
            if (stopping_) return false;
            if (swapCommand_) {
                taken.swap(lstCmd_);
            } else {
                taken.push_back(lstCmd_.front());
                lstCmd_.pop_front();
            }
        }
        while (!taken.empty()) {
            CCmdPtr cmd = taken.front();
            taken.pop_front();
            ProcessCommand(*cmd);
            if (IsStopping()) return false;
        }
        return true;
    }

    std::list<CCmdPtr> lstCmd_;
    mutable boost::mutex mutex_;  // guards lstCmd_ and stopping_
    boost::condition_variable cond_;
    bool stopping_ = false;
    bool swapCommand_;
    int emptySleepMillseconds_;
    // Declared last: started once everything above is in place.
    boost::shared_ptr<boost::thread> thread_;
};
