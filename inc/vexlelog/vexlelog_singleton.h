// The one logger of a process and the scope tracer.
#pragma once

#include <atomic>
#include <string>

#include "vexlelog_def.h"

// Holds the process-wide instance of T. The instance, once published, lives
// until the process ends: call sites may keep using it from any thread.
template <class T>
class Tavo_Singleton_T {
public:
    // The process-wide logger; null until it has been opened.
    static T* instance() { return instance_.load(std::memory_order_acquire); }

    // Creates and publishes the instance when there is none yet.
    static T* open_singleton() {
        T* current = instance();
        if (!current) {
            current = new T();
            publish(current);
        }
        return current;
    }

protected:
    // Makes a fully set-up instance visible to every thread.
    static void publish(T* created) {
        need_delelte_ = true;
        ++ref_count_;
        instance_.store(created, std::memory_order_release);
    }

    static std::atomic<T*> instance_;
    static bool need_delelte_;
    static int ref_count_;
};

template <class T>
std::atomic<T*> Tavo_Singleton_T<T>::instance_{nullptr};
template <class T>
bool Tavo_Singleton_T<T>::need_delelte_ = false;
template <class T>
int Tavo_Singleton_T<T>::ref_count_ = 0;

// Writes "<name> | enter." when created and "<name> | leave." when it goes
// out of scope, at trace level.
template <class SINGLETON>
class VexleLog_Func_Tracer {
public:
    explicit VexleLog_Func_Tracer(const char* sub) : sub_(sub ? sub : "") { trace("enter"); }
    ~VexleLog_Func_Tracer() { trace("leave"); }
    VexleLog_Func_Tracer(const VexleLog_Func_Tracer&) = delete;
    VexleLog_Func_Tracer& operator=(const VexleLog_Func_Tracer&) = delete;

private:
    void trace(const char* what) {
        auto* logger = SINGLETON::instance();
        if (logger && logger->vexlelog_enable(lgl_trace))
            logger->vexlelog_trace("%s | %s.", sub_.c_str(), what);
    }

    std::string sub_;
};
