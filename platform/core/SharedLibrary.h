#pragma once
// A system library opened by its soname the first time something needs it. A process
// that never makes a transfer or reads an unusual picture then never pays for loading
// the library and everything it depends on, which is most of a start's loading time.
#include <string>

// A library used through a set of its C functions: a list macro LIST(X) applies X to
// each function's name. A struct declares one pointer per function with
// LIST(VALDORIA_FUNCTION_POINTER) beside a `std::string error`, and openedOnce binds
// them with a call `[](SharedLibrary& library, Struct& functions) { return true
// LIST(VALDORIA_BIND_FUNCTION); }`, which is false at the first one missing.
#define VALDORIA_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define VALDORIA_BIND_FUNCTION(name) &&library.bind(functions.name, #name)

namespace platform {

class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library or one of its functions could not be found; empty when all were.
    const std::string& error() const { return error_; }

    // Points fn at the library's function of that name (searched in the library and in
    // what it depends on); on failure leaves it null and records the reason.
    template <class Fn>
    bool bind(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(address(name));
        return fn != nullptr;
    }

private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
    std::string error_;
};

// The library's functions, opened and bound at the first call (from any thread) and kept
// for the process; their error says why they could not all be found, empty when they were.
template <class Functions, class BindAll>
const Functions& openedOnce(const char* soname, BindAll bindAll) {
    static const Functions loaded = [&] {
        static SharedLibrary library(soname);
        Functions functions;
        if (!bindAll(library, functions)) functions.error = library.error();
        return functions;
    }();
    return loaded;
}

}  // namespace platform
