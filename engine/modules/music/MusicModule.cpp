#include "engine/modules/music/MusicModule.h"

#include "engine/core/GameCore.h"
#include "engine/modules/ModuleMessages.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineLog.h"
#include "engine/util/EnginePath.h"
#include "platform/audio/Bass.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr DWORD kOutputFrequency = 44100;
constexpr DWORD kUpdateIntervalMs = 100;
constexpr DWORD kRecordsPerChunk = 32;
constexpr int kDefaultDevice = -1;

bool IsMidiExtension(DWORD extensionHash)
{
    static const DWORD mid = ResourceHashRS(".mid");
    static const DWORD midi = ResourceHashRS(".midi");
    return extensionHash == mid || extensionHash == midi;
}

} // namespace

MusicModule::MusicModule() { m_recordPool.Init(sizeof(PlayingSound), kRecordsPerChunk); }

MusicModule::~MusicModule()
{
    Unload();
    m_pMidiPlayer.reset();
    m_recordPool.Reset();
    m_recordPool.Destroy();
    m_sounds.clear();
}

int MusicModule::Load()
{
    m_pResources = dynamic_cast<ResourceModule*>(FindModule(MODULE_ID_RESOURCE));
    if (!m_pResources)
        return 0;
    // In place of bass.dll missing from the program folder: no audio device could be opened.
    GameCore* core = GetCore();
    if (!BASS_Init(kDefaultDevice, kOutputFrequency, 0, core ? core->GetMainWindow() : nullptr, nullptr)) {
        EngineLog("MusicModule: no audio device could be opened");
        return 0;
    }
    BASS_Start();
    m_bOutputOpen = TRUE;
    m_fVolume = BASS_GetVolume();
    SetInterval(kUpdateIntervalMs);
    return 1;
}

void MusicModule::Unload()
{
    if (!m_bOutputOpen)
        return;
    BASS_Stop();
    BASS_Free();
    m_sounds.clear();
    m_bOutputOpen = FALSE;
}

void MusicModule::Update()
{
    PlayingSound** link = &m_pPlaying;
    while (PlayingSound* record = *link) {
        if (IsPlaying(record->dwChannel)) {
            link = &record->pNext;
            continue;
        }
        if (record->nPlaysLeft == 1) {
            *link = record->pNext;
            const ObjectEvent event = record->endEvent;
            m_recordPool.Free(record);
            FireSoundEnd(event);
            continue;
        }
        if (record->nPlaysLeft > 1)
            --record->nPlaysLeft;
        Restart(record->dwChannel, TRUE);
        link = &record->pNext;
    }
}

void MusicModule::SetMuted(BOOL muted) { m_bMuted = muted; }

ResourceKey MusicModule::SoundKeyOf(const char* fileName)
{
    char title[kEnginePathMax];
    GetFileTitlePart(fileName, title);
    return MakeResourceKey((std::string(title) + ".sound").c_str());
}

DWORD MusicModule::PlaySoundByName(const char* fileName, int32_t plays, const ObjectEvent* endEvent)
{
    if (!m_bOutputOpen || m_bMuted || !fileName)
        return 0;
    return PlaySoundByKey(SoundKeyOf(fileName), plays, endEvent);
}

DWORD MusicModule::PlaySoundByKey(ResourceKey key, int32_t plays, const ObjectEvent* endEvent)
{
    if (auto it = m_sounds.find(key); it != m_sounds.end())
        return PlayChannel(it->second.hStream, plays, endEvent);
    DWORD channel = 0;
    if (!LoadSound(key, &channel))
        return 0;
    if (channel != 0)
        return PlayChannel(channel, plays, endEvent);
    PlayMidi(plays, endEvent);
    return 0;
}

bool MusicModule::LoadSound(ResourceKey key, DWORD* channel)
{
    *channel = 0;
    if (!m_pResources || !m_pResources->Exists(key))
        return false;
    const ResourceEntry* entry = m_pResources->GetEntry(key);
    if (!entry || !entry->GetData())
        return false;
    // The entry keeps its data, so a sound from a pack or a buffer loads again later.
    if (IsMidiExtension(entry->dwExtHash)) {
        DeleteMidiPlayer();
        auto player = std::make_unique<MidiStreamPlayer>();
        if (!player->Open(entry->GetData(), entry->dwSize, nullptr))
            return false;
        m_pMidiPlayer = std::move(player);
        return true;
    }
    auto data = std::make_unique<BYTE[]>(entry->dwSize + 1);
    std::memcpy(data.get(), entry->GetData(), entry->dwSize);
    data[entry->dwSize] = 0;
    const HSTREAM stream = BASS_StreamCreateFile(TRUE, data.get(), 0, entry->dwSize, 0);
    if (stream == 0)
        return false;
    m_sounds[key] = StoredSound{stream, std::move(data)};
    *channel = stream;
    return true;
}

DWORD MusicModule::PlayChannel(DWORD channel, int32_t plays, const ObjectEvent* endEvent)
{
    BASS_ChannelPlay(channel, FALSE);
    AppendRecord(channel, plays, endEvent);
    return channel;
}

int MusicModule::PlayMidi(int32_t plays, const ObjectEvent* endEvent)
{
    if (!m_pMidiPlayer)
        return 0;
    m_pMidiPlayer->Play(FALSE);
    AppendRecord(0, plays, endEvent);
    return 1;
}

void MusicModule::AppendRecord(DWORD channel, int32_t plays, const ObjectEvent* endEvent)
{
    void* memory = m_recordPool.Alloc(sizeof(PlayingSound));
    if (!memory)
        return;
    auto* record = new (memory) PlayingSound{channel, plays, endEvent ? *endEvent : ObjectEvent{}, nullptr};
    PlayingSound** link = &m_pPlaying;
    while (*link)
        link = &(*link)->pNext;
    *link = record;
}

void MusicModule::EndRecords(DWORD channel)
{
    PlayingSound** link = &m_pPlaying;
    while (PlayingSound* record = *link) {
        if (record->dwChannel != channel) {
            link = &record->pNext;
            continue;
        }
        *link = record->pNext;
        const ObjectEvent event = record->endEvent;
        m_recordPool.Free(record);
        FireSoundEnd(event);
    }
}

// A record of channel 0 must never outlive the player it plays on.
void MusicModule::DeleteMidiPlayer()
{
    if (!m_pMidiPlayer)
        return;
    m_pMidiPlayer.reset();
    EndRecords(0);
}

BOOL MusicModule::SetVolume(float volume)
{
    m_fVolume = volume;
    return BASS_SetVolume(volume);
}

float MusicModule::GetVolume()
{
    m_fVolume = BASS_GetVolume();
    return m_fVolume;
}

void MusicModule::UnloadSound(const char* fileName)
{
    if (!m_bOutputOpen || m_bMuted || !fileName)
        return;
    auto it = m_sounds.find(SoundKeyOf(fileName));
    if (it == m_sounds.end()) {
        DeleteMidiPlayer();
        return;
    }
    EndRecords(it->second.hStream);
    BASS_StreamFree(it->second.hStream);
    m_sounds.erase(it);
}

void MusicModule::Pause(DWORD channel)
{
    if (channel != 0)
        BASS_ChannelPause(channel);
    else if (m_pMidiPlayer)
        m_pMidiPlayer->Pause();
}

void MusicModule::Stop(DWORD channel)
{
    if (channel == 0) {
        if (m_pMidiPlayer)
            m_pMidiPlayer->Stop(TRUE);
        return;
    }
    EndRecords(channel);
    BASS_ChannelStop(channel);
}

void MusicModule::Restart(DWORD channel, BOOL fromStart)
{
    if (channel != 0)
        BASS_ChannelPlay(channel, fromStart);
    else if (m_pMidiPlayer)
        m_pMidiPlayer->Play(FALSE);
}

void MusicModule::StopAll()
{
    while (PlayingSound* record = m_pPlaying) {
        if (record->dwChannel != 0)
            BASS_ChannelStop(record->dwChannel);
        else if (m_pMidiPlayer)
            m_pMidiPlayer->Stop(TRUE);
        m_pPlaying = record->pNext;
        const ObjectEvent event = record->endEvent;
        m_recordPool.Free(record);
        FireSoundEnd(event);
    }
}

BOOL MusicModule::IsPlaying(DWORD channel)
{
    if (channel != 0)
        return BASS_ChannelIsActive(channel) != BASS_ACTIVE_STOPPED ? TRUE : FALSE;
    return m_pMidiPlayer ? m_pMidiPlayer->IsPlaying() : FALSE;
}

void MusicModule::FireSoundEnd(const ObjectEvent& event)
{
    if (event.dwEventId == 0 || !GetCore())
        return;
    PostCoreMessage(MODULE_ID_OBJECT, OBJECT_MSG_HEAP_EVENT, ParamOf(new ObjectEvent(event)), 0);
}
