#pragma once
// The whole of our Win32 stand-in, for code that includes <windows.h> in spirit.

#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/FdWatch.h"
#include "platform/win/Gbk.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"
#include "platform/win/Sync.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"
#include "platform/win/Types.h"
#include "platform/win/Window.h"
