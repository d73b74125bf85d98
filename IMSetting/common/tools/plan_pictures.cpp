// Build tool: draws the keyboard pictures of the seven double-pinyin plans
// from the engine's own plan tables: "<dir>/spw<n>.svg" (light theme) and
// "<dir>/sp<n>.svg" (dark theme).
// Usage: wenlora_plan_pictures <dir>
#include <cstdio>
#include <fstream>

#include "plan_layout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (int plan = 1; plan <= 7; ++plan) {
        const auto keys = plan_pictures::keyMeanings(plan);
        const struct {
            const char* stem;
            plan_pictures::Look look;
        } looks[] = {{"spw", plan_pictures::Look::Light}, {"sp", plan_pictures::Look::Dark}};
        for (const auto& l : looks) {
            const std::string path = dir + "/" + l.stem + std::to_string(plan) + ".svg";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << plan_pictures::keyboardSvg(keys, l.look);
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
