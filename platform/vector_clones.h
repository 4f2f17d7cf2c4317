// FOTOSCHLANK_VECTOR_CLONES before a function compiles it twice, with AVX2
// and without, the loader picking the one the CPU runs (GNU ifunc). Windows
// executables have no ifunc: there the functions are compiled once, for the
// baseline x86-64 (SSE2). Integer loops give the same results either way.
// Nor under ThreadSanitizer, which instruments the loader's choosing
// function, run before the sanitizer is set up.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_THREAD__)
#define FOTOSCHLANK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FOTOSCHLANK_VECTOR_CLONES
#endif
