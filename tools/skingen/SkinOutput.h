#pragma once
// Where the drawn skin goes: one staging folder per resource pack (packed afterwards by
// skinpack) and the loose files beside the packs and in the hall's Share folder.

#include "tools/skingen/Picture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The packs, by the card table's loading order.
enum class Pack { Frame, Common, Rule, Chat, Faces, SmallFaces, Count };

class SkinOutput {
public:
    // Packs go to <stage>/<pack name>/, loose skin files to <skins>/, hall files under <hall>/.
    SkinOutput(std::filesystem::path stage, std::filesystem::path skins, std::filesystem::path hall);

    // A single picture as PNG; frames, delays or an anchor as pps through the engine's encoder.
    void Image(Pack pack, const Text& name, const Picture& picture);
    // Any other resource file (name with its extension).
    void Data(Pack pack, const Text& fileName, const std::vector<uint8_t>& bytes);
    void SkinFile(const Text& fileName, const std::vector<uint8_t>& bytes);
    void SkinPng(const Text& fileName, const Picture& picture);
    // A file below the hall folder, e.g. "Share/Image/Character/0/32x32.png".
    void HallPng(const Text& relativePath, const Picture& picture);

    size_t Count() const { return m_nFiles; }
    static const char* PackName(Pack pack);

private:
    void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    void WritePng(const std::filesystem::path& path, const Picture& picture);
    std::filesystem::path PackFolder(Pack pack) const;

    std::filesystem::path m_stage;
    std::filesystem::path m_skins;
    std::filesystem::path m_hall;
    size_t m_nFiles = 0;
};

std::vector<uint8_t> PpsBytes(const Picture& picture);
