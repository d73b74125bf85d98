// How the typing session's window record becomes fcitx's preedit: the lines
// of the input window, the preedit shown inside the application (client
// preedit) and both cursors. Pure, so it is tested without fcitx.
//
// The preedit P holds the words already chosen (bytes 0 to sel_start), then
// the reading of the keys still to convert (sel_start to sel_end). The
// application shows the chosen words and then, highlighted, the first
// candidate as it would be committed (from the preview text V).
#pragma once

#include <string>
#include <vector>

#include <fcitx/ui.h>

#include "rime_context.h"

struct PreeditPiece {
    std::string text;
    int type;  // FcitxMessageType, flags included
};

struct PreeditLayout {
    std::vector<PreeditPiece> window;  // the input window's preedit lines
    std::vector<PreeditPiece> client;  // inside the application
    int cursor = 0;                    // byte offset in the window's preedit
    int clientCursor = 0;              // byte offset in the client preedit (its end)
};

// False (nothing to show) when the record has no preview text.
bool layOutPreedit(const RimeContext& context, PreeditLayout& layout);
