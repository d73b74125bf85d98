// What the engine thread does: load the phonetic engine with the user's and
// the shipped resources, and the hourly calls to the online service.
#pragma once

#include <string>

class Engine;
class NorvishCfg;

// Loads libzorath.so from the install prefix, prepares the engine folder
// ~/.config/wenlora/res, creates the engine and loads the start-up resources
// (shipped tables, learned words, custom phrases, category dictionaries).
// True when the engine can type; a resource that fails to load is logged and
// the engine is used with what it has. Without a home folder nothing is
// created and the load fails. `cfg` chooses the five-stroke schema.
bool loadEngine(Engine& e, NorvishCfg& cfg);

// The hourly online-service job: reloads the settings, obtains an anonymous
// identity when there is none, reports the day's activity once a day (again
// at the next run after a failure) and uploads the cached usage logs. The
// last result of the online service, 0 when everything succeeded.
int nubiAction(NorvishCfg& cfg);
