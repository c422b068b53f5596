#pragma once
// In place of LoadLibrary and GetProcAddress, for the libraries loaded on first use instead of
// at every start: each is opened with its symbols bound at once and kept to itself.

#include <string>

// The library of that file name; null when it cannot be loaded, *error then saying why.
void* LoadSharedLibrary(const char* file, std::string* error);
void FreeSharedLibrary(void* library);
// The address of a symbol of the library; null when it has none.
void* FindSharedSymbol(void* library, const char* name);

// The function of that name into *slot; false when the library has none, *error then saying
// "<what> has no function <name>".
template <typename F>
bool FindSharedFunction(void* library, const char* what, const char* name, F* slot, std::string* error)
{
    void* symbol = FindSharedSymbol(library, name);
    if (!symbol) {
        *error = std::string(what) + " has no function " + name;
        return false;
    }
    *slot = reinterpret_cast<F>(symbol);
    return true;
}
