/*
 * Builds the argument list first and spawns only if that succeeds; a zero spawn result becomes
 * TRUE.
 */
#include "platform/win/Process.h"

#include "platform/win/internal/Spawn.h"

BOOL StartProgram(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs)
{
    std::vector<std::string> args;
    if (!winimpl::ProgramArguments(gbkPath, gbkArgs, args))
        return FALSE;
    return winimpl::SpawnReaped(std::move(args), {}, nullptr, nullptr) == 0;
}
