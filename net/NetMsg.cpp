#include "net/NetMsg.h"

#include <cstring>
#include <new>

void FreeMsgRecordBody(NetMsgRecord* pRecord)
{
    delete[] pRecord->pBody;
    pRecord->pBody = nullptr;
    pRecord->dwBodyLength = 0;
}

BYTE* AllocMsgRecordBody(NetMsgRecord* pRecord, DWORD n)
{
    FreeMsgRecordBody(pRecord);
    if (n == 0)
        return nullptr;
    pRecord->pBody = new (std::nothrow) BYTE[n];
    if (pRecord->pBody)
        pRecord->dwBodyLength = n;
    return pRecord->pBody;
}

bool CopyMsgRecord(NetMsgRecord* pTo, const NetMsgRecord& from)
{
    std::memcpy(pTo->dwHead, from.dwHead, sizeof(pTo->dwHead));
    pTo->dwBodyLength = 0;
    pTo->pBody = nullptr;
    if (from.dwBodyLength == 0 || !from.pBody)
        return true;
    if (!AllocMsgRecordBody(pTo, from.dwBodyLength))
        return false;
    std::memcpy(pTo->pBody, from.pBody, from.dwBodyLength);
    return true;
}

void FreeNetNotice(WPARAM wParam, LPARAM lParam)
{
    if (auto* pRecord = reinterpret_cast<NetMsgRecord*>(lParam)) {
        FreeMsgRecordBody(pRecord);
        delete pRecord;
    }
    delete reinterpret_cast<NetMsgHeader*>(wParam);
}
