// SPDX-License-Identifier: MIT
// Opening a library and finding its functions through the dynamic loader.
#include "platform/sharedlibrary.h"

#include <dlfcn.h>
#include <errno.h>

#include <cstdio>

namespace {

// dlerror's text, which already names the library for a failed dlopen.
std::string loaderError(const char* fallback)
{
    const char* text = dlerror();
    return text != nullptr ? text : fallback;
}

} // namespace

void* SymbolBinder::lookup(const char* name)
{
    dlerror();
    void* address = dlsym(m_handle, name);
    if (address == nullptr)
        m_error = std::string(m_soname) + " : pas de fonction " + name + " (" + loaderError("symbole nul") + ")";
    return address;
}

void* sharedlibrary::open(const char* soname, std::string& error)
{
    dlerror();
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        error = loaderError((std::string(soname) + " : ouverture impossible").c_str());
    return handle;
}

void sharedlibrary::close(void* handle) noexcept
{
    dlclose(handle);
}

void sharedlibrary::report(const std::string& error) noexcept
{
    // The loader's own words, in the locale's language, follow as the detail.
    std::fprintf(stderr, "Calc Velmo : une bibliothèque manque ou ne peut pas être chargée (%s).\n", error.c_str());
}
