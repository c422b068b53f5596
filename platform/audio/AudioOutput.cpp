#include "platform/audio/AudioOutput.h"

#include "platform/audio/SdlAudioOutput.h"

namespace {

struct CurrentOutput
{
    std::unique_ptr<AudioOutput> output;
    int users = 0;
    DWORD generation = 0;
};

CurrentOutput& Current()
{
    static CurrentOutput current;
    if (!current.output)
        current.output = MakeSdlAudioOutput();
    return current;
}

} // namespace

AudioOutput& CurrentAudioOutput()
{
    return *Current().output;
}

void InstallAudioOutput(std::unique_ptr<AudioOutput> output)
{
    CurrentOutput& current = Current();
    current.output->Close();
    current.output = std::move(output);
    current.users = 0;
    ++current.generation;
}

bool AcquireAudioOutput(DWORD frequency)
{
    CurrentOutput& current = Current();
    if (current.users == 0 && !current.output->Open(frequency))
        return false;
    ++current.users;
    return true;
}

void ReleaseAudioOutput()
{
    CurrentOutput& current = Current();
    if (current.users > 0 && --current.users == 0)
        current.output->Close();
}

DWORD AudioOutputGeneration()
{
    return Current().generation;
}
