// The browser build's C library has malloc_trim (its allocator is dlmalloc)
// without declaring it.
#pragma once

#include_next <malloc.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif
int malloc_trim(size_t pad);
#ifdef __cplusplus
}
#endif
