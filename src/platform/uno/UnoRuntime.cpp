#include "platform/uno/UnoRuntime.h"

#include <com/sun/star/uno/DeploymentException.hpp>
#include <rtl/ustring.hxx>

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace velmora::uno_runtime {
namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::XComponentContext;

// Loaded by its full path, the library finds the office's other libraries beside itself
// through its own run path ($ORIGIN); by its link in the system's library folder it would not.
constexpr char kHelperLibrary[] = VELMORA_OFFICE_PROGRAM_DIR "/libuno_cppuhelpergcc3.so.3";

struct HelperFunctions {
    Reference<XComponentContext> (*bootstrap)() = nullptr;
    Any (*caughtException)() = nullptr;
    std::string error;
};

const HelperFunctions& Helper() {
    static HelperFunctions functions;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        void* library = ::dlopen(kHelperLibrary, RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            const char* reason = ::dlerror();
            functions.error = reason ? reason : kHelperLibrary;
            return;
        }
        // The C++ names of cppu::defaultBootstrap_InitialComponentContext() and
        // cppu::getCaughtException(), stable across releases (UDK 3 interface).
        functions.bootstrap = reinterpret_cast<Reference<XComponentContext> (*)()>(
            ::dlsym(library, "_ZN4cppu40defaultBootstrap_InitialComponentContextEv"));
        functions.caughtException =
            reinterpret_cast<Any (*)()>(::dlsym(library, "_ZN4cppu18getCaughtExceptionEv"));
        if (!functions.bootstrap || !functions.caughtException)
            functions.error = std::string(kHelperLibrary) + ": UNO bootstrap functions missing";
    });
    return functions;
}

} // namespace

Reference<XComponentContext> BootstrapContext() {
    const HelperFunctions& helper = Helper();
    if (!helper.error.empty())
        throw css::uno::DeploymentException(rtl::OUString::fromUtf8(helper.error.c_str()));
    // The office's bootstrap file names its type and service registries; a setting of the
    // user's own is left alone.
    ::setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" VELMORA_OFFICE_PROGRAM_DIR "/fundamentalrc",
             0);
    return helper.bootstrap();
}

Any CaughtException() {
    const HelperFunctions& helper = Helper();
    return helper.caughtException ? helper.caughtException() : Any();
}

} // namespace velmora::uno_runtime
