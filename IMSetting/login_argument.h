// The command line of wenlora-setting: no argument, or exactly one whose
// first five characters are "login" (login, login-now, ...), which opens the
// account page and the login dialog at start. Anything else is ignored.
#pragma once

bool asksForLogin(int argc, const char* const* argv);
