#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& soname) : soname_(soname) {
    handle_ = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = "cannot load " + soname + ": " + (why ? why : "unknown error");
    }
}

// Kept loaded until the process ends: the functions bound from it may still be
// reached through callbacks or thread-local state that the library left behind.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    void* fn = ::dlsym(handle_, name);
    if (!fn && error_.empty()) error_ = soname_ + " has no function " + name;
    return fn;
}

}  // namespace platform
