/*
 * Thin wrappers over dlopen, dlclose and dlsym.
 */
#include "platform/win/SharedLibrary.h"

#include <dlfcn.h>

void* LoadSharedLibrary(const char* file, std::string* error)
{
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, and a std::string must not be assigned from null.
        const char* why = dlerror();
        *error = why ? why : std::string(file) + ": cannot be loaded";
    }
    return library;
}

void FreeSharedLibrary(void* library) { dlclose(library); }

void* FindSharedSymbol(void* library, const char* name) { return dlsym(library, name); }
