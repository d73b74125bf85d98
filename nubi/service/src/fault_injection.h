// Test aid for the programs that use the service: the environment variable
// WENLORA_NUBI_INJECT makes named calls fail with a chosen result code or
// answer late, e.g.
//
//   WENLORA_NUBI_INJECT="accountLogin=100001"          fail at once
//   WENLORA_NUBI_INJECT="downloadUserdata@65000"       real call, 65 s late
//   WENLORA_NUBI_INJECT="sendVerify=-2@500;getThesaurus=-3"
//
// Entries are "<call>[=<code>][@<milliseconds>]", separated by ';'. Names are
// the NubiApi function names. Unusable entries are ignored.
//
// Only the test build of the library has it (tests/CMakeLists.txt); the
// library that ships ignores the variable.
#pragma once

namespace nubi {

// Sleeps for the call's injected delay, if any; true with `code` when the
// call must return that code instead of running.
bool injectedResult(const char* call, int& code);

}  // namespace nubi
