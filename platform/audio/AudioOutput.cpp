/*
 * Keeps the one current output of the process together with a count of its users and a generation
 * number. Acquire and release move the count, and the device opens and closes as it leaves and
 * reaches zero. Installing another output resets the count and raises the generation.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/SdlAudioOutput.h"

#include <mutex>

namespace {

struct CurrentOutput {
    std::mutex lock;
    std::unique_ptr<AudioOutput> output = MakeSdlAudioOutput();
    int users = 0;
    DWORD generation = 0;
};

CurrentOutput& Current()
{
    static CurrentOutput current;
    return current;
}

} // namespace

AudioOutput& CurrentAudioOutput() { return *Current().output; }

void InstallAudioOutput(std::unique_ptr<AudioOutput> output)
{
    CurrentOutput& current = Current();
    std::lock_guard<std::mutex> guard(current.lock);
    current.output->Close();
    current.output = std::move(output);
    current.users = 0;
    ++current.generation;
}

bool AcquireAudioOutput(DWORD frequency)
{
    CurrentOutput& current = Current();
    std::lock_guard<std::mutex> guard(current.lock);
    // A failed open leaves the count at zero, so the next caller tries again. Later users share
    // the device at the first one's frequency.
    if (current.users == 0 && !current.output->Open(frequency))
        return false;
    ++current.users;
    return true;
}

void ReleaseAudioOutput()
{
    CurrentOutput& current = Current();
    std::lock_guard<std::mutex> guard(current.lock);
    if (current.users > 0 && --current.users == 0)
        current.output->Close();
}

DWORD AudioOutputGeneration()
{
    CurrentOutput& current = Current();
    std::lock_guard<std::mutex> guard(current.lock);
    return current.generation;
}
