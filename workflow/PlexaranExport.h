#pragma once

// The library is built with hidden symbols: only what is marked PLEXARAN_EXPORT, the classes
// and functions of its installed headers, is seen by the programs that link it.
#define PLEXARAN_EXPORT __attribute__((visibility("default")))
