// A thin wrapper of the dynamic loader. A subclass resolves its entry points
// by name in getaddress(), which loadmod() calls right after the library is
// opened:
//
//   int getaddress() override {
//       if (!resolve(init_, "MyInit") || !resolve(run_, "MyRun")) return -1;
//       return 0;
//   }
//
// Failure is decided from what the loader returns (a null handle, a null
// symbol), never from leftover dlerror() text. A library whose entry points
// cannot all be found is closed again before loadmod() returns.
// No lock: the owner loads and frees from one thread.
#pragma once

#include <dlfcn.h>

#include <cstdio>

namespace lw {

class dll_loader {
public:
    dll_loader() = default;
    virtual ~dll_loader() { freemod(); }
    dll_loader(const dll_loader&) = delete;
    dll_loader& operator=(const dll_loader&) = delete;

    // Opens the library (lazy binding) and resolves its entry points. 0 on
    // success; -1 when it cannot be opened (the loader's message goes to
    // standard output); otherwise what getaddress() returned, with the
    // library closed again. A library opened before is closed first.
    virtual int loadmod(const char* path) {
        freemod();
        ::dlerror();  // forget messages of earlier calls
        hMod = path ? ::dlopen(path, RTLD_LAZY) : nullptr;
        if (!hMod) {
            const char* err = ::dlerror();
            std::printf("%s\n", err ? err : "dlopen failed: no path");
            return -1;
        }
        const int rc = getaddress();
        if (rc != 0) freemod();
        return rc;
    }

    // Resolves the subclass's entry points; the base has none.
    virtual int getaddress() { return 0; }

    virtual int freemod() {
        if (hMod) {
            ::dlclose(hMod);
            hMod = nullptr;
        }
        return 0;
    }

    bool loaded() const { return hMod != nullptr; }

protected:
    // Looks `name` up into `fn`. On failure writes
    // "try  to load:<name> error:<text>" to standard output.
    template <class FN>
    bool resolve(FN& fn, const char* name) {
        fn = nullptr;
        if (!hMod) return false;
        ::dlerror();
        void* address = ::dlsym(hMod, name);
        if (!address) {
            const char* err = ::dlerror();
            std::printf("try  to load:%s error:%s\n", name, err ? err : "symbol is null");
            return false;
        }
        fn = reinterpret_cast<FN>(address);
        return true;
    }

    void* hMod = nullptr;
};

}  // namespace lw
