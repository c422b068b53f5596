#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/ObjectEvent.h"
#include "engine/modules/music/MidiStreamPlayer.h"
#include "engine/modules/resource/ResourceKey.h"
#include "engine/util/MemPool.h"

#include <map>
#include <memory>

class ResourceModule;

// One sound that plays, in the order sounds were started.
struct PlayingSound {
    DWORD dwChannel;      // the stream handle, or 0 for the MIDI player
    int32_t nPlaysLeft;   // 0 or less: repeats until stopped
    ObjectEvent endEvent; // all zero when none is wanted
    PlayingSound* pNext;
};

// A loaded streamed sound: its stream and its own copy of the data it was made from.
struct StoredSound {
    DWORD hStream;
    std::unique_ptr<BYTE[]> pData;
};

// The engine module that plays the skins' sounds (module 1004): MP3, WAV and OGG data as
// streams of the audio layer, MIDI data through a MidiStreamPlayer. Sounds are asked for by
// file name and looked up in ResourceModule under title + ".sound"; a sound can play several
// times in a row and post an ObjectEvent to ObjectModule when it ends. Without an audio
// device the module does not load. UI thread only.
class MusicModule : public EngineModule {
public:
    MusicModule();
    ~MusicModule() override;

    //---- Module interface ----

    // Finds ResourceModule and opens the audio output; 0 without either.
    int Load() override;
    // Closes the output and frees every stored sound.
    void Unload() override;
    // Every 100 ms: a record whose sound has stopped plays again or, on its last play,
    // leaves the list and fires its end event.
    void Update() override;
    DWORD GetId() override { return MODULE_ID_MUSIC; }
    const char* GetName() override { return "MusicModule"; }
    // Handles no message: 1 for every one, so they count as not handled.
    int OnMessage(DWORD, EngineParam, EngineParam) override { return 1; }
    DWORD GetQueueLimit() override { return 8096; }

    //---- Own operations, in slot order ----

    // Non-zero: playing and unloading by name do nothing.
    virtual void SetMuted(BOOL muted);
    // The channel playing the sound, or 0 (also for MIDI, which plays on channel 0).
    // `endEvent` may be null; it is copied.
    virtual DWORD PlaySoundByKey(ResourceKey key, int32_t plays, const ObjectEvent* endEvent);
    // The same for the resource of the file's title + ".sound"; 0 when muted or unloaded.
    virtual DWORD PlaySoundByName(const char* fileName, int32_t plays, const ObjectEvent* endEvent);
    virtual BOOL SetVolume(float volume);
    virtual float GetVolume();
    // Releases the stored sound of the name, or else the MIDI player.
    virtual void UnloadSound(const char* fileName);
    virtual void Pause(DWORD channel);
    // A stream leaves the playing list (one end event per record) and stops; channel 0
    // stops the MIDI player and opens it again, its record staying in the list.
    virtual void Stop(DWORD channel);
    virtual void Restart(DWORD channel, BOOL fromStart);
    virtual void StopAll();
    // Non-zero while the channel plays or is paused.
    virtual BOOL IsPlaying(DWORD channel);
    // Loads the resource of the key: a stream (stored, its handle in `channel`) or the
    // MIDI player (`channel` 0). False when the resource is unknown or does not open.
    virtual bool LoadSound(ResourceKey key, DWORD* channel);
    virtual DWORD PlayChannel(DWORD channel, int32_t plays, const ObjectEvent* endEvent);
    // 1, or 0 without a MIDI player.
    virtual int PlayMidi(int32_t plays, const ObjectEvent* endEvent);
    // Posts a copy of the event to ObjectModule when its event id is non-zero.
    virtual void FireSoundEnd(const ObjectEvent& event);

    BOOL IsMuted() const { return m_bMuted; }
    const PlayingSound* GetPlayingList() const { return m_pPlaying; }
    size_t GetStoredSoundCount() const { return m_sounds.size(); }
    MidiStreamPlayer* GetMidiPlayer() const { return m_pMidiPlayer.get(); }

private:
    using SoundMap = std::map<ResourceKey, StoredSound, ResourceKeyOrder>;

    void AppendRecord(DWORD channel, int32_t plays, const ObjectEvent* endEvent);
    // Takes every record of the channel out of the list, firing its end event.
    void EndRecords(DWORD channel);
    void DeleteMidiPlayer();
    static ResourceKey SoundKeyOf(const char* fileName);

    BOOL m_bMuted = FALSE;
    float m_fVolume = 1.0f;
    BOOL m_bOutputOpen = FALSE; // in place of the BASS library handle
    PlayingSound* m_pPlaying = nullptr;
    MemPool m_recordPool;
    ResourceModule* m_pResources = nullptr;
    SoundMap m_sounds;
    std::unique_ptr<MidiStreamPlayer> m_pMidiPlayer;
};
