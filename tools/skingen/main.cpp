// skingen <stage folder> <skins folder> <hall folder>: draws the default skin. Each pack's
// files go to <stage>/<pack>/ (skinpack packs them into <skins>/<pack>.pqr); skin.ini and
// the loose pictures go to <skins>/, the character pictures below <hall>/Share/.

#include "tools/skingen/Animations.h"
#include "tools/skingen/Boards.h"
#include "tools/skingen/Buttons.h"
#include "tools/skingen/Cards.h"
#include "tools/skingen/Characters.h"
#include "tools/skingen/Faces.h"
#include "tools/skingen/Glyphs.h"
#include "tools/skingen/Loose.h"
#include "tools/skingen/Rules.h"
#include "tools/skingen/SideColumn.h"
#include "tools/skingen/SkinOutput.h"
#include "tools/skingen/Sounds.h"
#include "tools/skingen/TablePictures.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>

namespace {

// The font libraries keep caches for the whole run; they are handed back so that a leak
// check of the tool sees only its own memory.
struct FontCaches {
    ~FontCaches()
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

} // namespace

int main(int argc, char** argv)
{
    FontCaches caches;
    if (argc != 4) {
        std::fprintf(stderr, "usage: skingen <stage folder> <skins folder> <hall folder>\n");
        return 2;
    }
    try {
        SkinOutput out(argv[1], argv[2], argv[3]);
        DrawCards(out);
        DrawButtons(out);
        DrawTablePictures(out);
        DrawSideColumn(out);
        DrawBoards(out);
        DrawRules(out);
        DrawCharacters(out);
        DrawGlyphStrips(out);
        DrawLabels(out);
        DrawAnimations(out);
        DrawFaces(out);
        DrawCharacterFiles(out);
        DrawSounds(out);
        SpeakVoices(out, std::filesystem::path(argv[1]) / "voice");
        DrawLooseFiles(out);
        std::printf("skingen: %zu files\n", out.Count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: the default skin could not be made: %s\n", e.what());
        return 1;
    }
    return 0;
}
