#include "engine/modules/resource/PackFileReader.h"

#include "engine/util/HostFile.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kPackPathMax = 256;

} // namespace

PackFileReader::PackFileReader(const char* path)
{
    // A path too long for the reader's buffer would open some other file: refuse it.
    if (!path || std::strlen(path) >= kPackPathMax)
        return;
    std::string name = path;
    for (char& c : name)
        if (c == '/')
            c = '\\';

    HostFilePtr file = OpenHostFile(name.c_str(), "rb");
    if (!file)
        return;
    const int64_t length = GetHostFileLength(file.get());
    BYTE header[kPackHeaderSize];
    if (length < 0 || !ReadHostFileAt(file.get(), 0, header, sizeof header) ||
        !AcceptHeader(header, static_cast<uint64_t>(length)))
        return;
    try {
        std::vector<BYTE> index(IndexBytes());
        if (!ReadHostFileAt(file.get(), kPackHeaderSize, index.data(), index.size()) || !AcceptIndex(index.data())) {
            Close();
            return;
        }
    } catch (const std::bad_alloc&) { // no room for the index: the pack is refused, the program goes on
        Close();
        return;
    }
    m_strPath = name;
}

PackFileReader::~PackFileReader() { Close(); }

bool PackFileReader::AcceptHeader(const BYTE* header, uint64_t packLength)
{
    std::memcpy(m_header.bytes, header, kPackHeaderSize);
    const uint64_t indexEnd = kPackHeaderSize + uint64_t{m_header.GetIndexCount()} * kPackEntrySize;
    if (m_header.GetEntryCount() > m_header.GetIndexCount() || m_header.GetIndexCount() > kPackMaxIndexCount ||
        indexEnd > packLength) {
        Close();
        return false;
    }
    m_nPackLength = packLength;
    return true;
}

size_t PackFileReader::IndexBytes() const { return size_t{m_header.GetIndexCount()} * kPackEntrySize; }

bool PackFileReader::AcceptIndex(const BYTE* indexBytes)
{
    const DWORD stored = m_header.GetIndexCount();
    m_index.resize(stored);
    for (DWORD i = 0; i < stored; ++i)
        m_index[i] = DecodePackEntry(indexBytes + size_t{i} * kPackEntrySize);
    // The entries in use share the pack's bytes out, so together they hold no more than it: a
    // pack of entries aliasing one range (size 0 is the whole pack) would have its readers read
    // it once per entry.
    uint64_t total = 0;
    for (DWORD i = 0; i < m_header.GetEntryCount(); ++i) {
        total += DataSize(m_index[i]);
        if (m_index[i].dwOffset + DataSize(m_index[i]) > m_nPackLength || total > m_nPackLength) {
            Close();
            return false;
        }
    }
    m_dwCurrent = 0;
    return true;
}

uint64_t PackFileReader::DataSize(const PackEntry& entry) const { return entry.dwSize ? entry.dwSize : m_nPackLength; }

DWORD PackFileReader::GetEntryCount() const
{
    return static_cast<DWORD>(std::min<size_t>(m_header.GetEntryCount(), m_index.size()));
}

bool PackFileReader::IsOpen() const { return !m_strPath.empty(); }

bool PackFileReader::GetEntry(PackEntry* out) const
{
    if (m_dwCurrent >= GetEntryCount())
        return false;
    *out = m_index[m_dwCurrent];
    return true;
}

int PackFileReader::NextEntry(DWORD extHash)
{
    const DWORD count = GetEntryCount();
    if (count == 0 || m_dwCurrent >= count - 1)
        return 0;
    ++m_dwCurrent;
    if (extHash == 0 || m_index[m_dwCurrent].dwExtHash == extHash)
        return 1;
    while (m_dwCurrent < count - 1) {
        ++m_dwCurrent;
        if (m_index[m_dwCurrent].dwExtHash == extHash)
            return 1;
    }
    return 0;
}

int PackFileReader::ReadEntry(DWORD index, void* buffer, DWORD n)
{
    if (index >= GetEntryCount() || n < DataSize(m_index[index]))
        return 0;
    HostFilePtr file = OpenHostFile(m_strPath.c_str(), "rb");
    if (!file)
        return 0;
    const PackEntry& entry = m_index[index];
    return ReadHostFileAt(file.get(), entry.dwOffset, buffer, DataSize(entry)) ? 1 : 0;
}

std::unique_ptr<BYTE[]> PackFileReader::ReadEntryAlloc(DWORD index)
{
    if (!IsOpen() || index >= GetEntryCount())
        return nullptr;
    HostFilePtr file = OpenHostFile(m_strPath.c_str(), "rb");
    if (!file)
        return nullptr;
    const PackEntry& entry = m_index[index];
    std::unique_ptr<BYTE[]> block = AllocFileBlock(DataSize(entry));
    if (!block || !ReadHostFileAt(file.get(), entry.dwOffset, block.get(), DataSize(entry)))
        return nullptr;
    return block;
}

void PackFileReader::Close()
{
    m_index.clear();
    m_index.shrink_to_fit();
    std::memset(m_header.bytes, 0, sizeof m_header.bytes);
    m_dwCurrent = 0;
}
