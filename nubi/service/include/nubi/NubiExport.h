#pragma once

// The library is built with hidden symbols; only the API is exported.
#define NUBI_EXPORT __attribute__((visibility("default")))
