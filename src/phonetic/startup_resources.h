// The resources the engine loads at start, in the order it needs them:
// twelve shipped and user resources, then every installed category
// dictionary.
#pragma once

#include <string>
#include <vector>

#include "zor_engine.h"

// `systemDir` holds the shipped tables ("<prefix>/files/res/ime"), `userDir`
// the user's files ("~/.config/wenlora"): userdict.bin, usercustom.bin and
// the category dictionaries under celldcits/.
std::vector<ZorResource> StartupResources(const std::string& systemDir, const std::string& userDir);
// The same for this installation and user: "<prefix>/files/res/ime" and
// "~/.config/wenlora".
std::vector<ZorResource> StartupResources();

// Appends base + "/" + name for every regular file of `base`, sorted by name;
// -1 when the folder cannot be opened, else 0.
int listDir(const std::string& base, std::vector<std::string>& files);
