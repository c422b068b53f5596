#pragma once
// The test controls, one line each on standard input:
//   playing 1|0              mark the table playing or idle
//   delay ID MS              hold the next reply to request ID for MS milliseconds
//   release ID               send the held replies to request ID now
//   refuse-leave CODE [SEC]  refuse the next 201125 with CODE (210085 carries SEC)
//   refuse-protection CODE   answer the next 200043 with CODE (not 10)
//   push CHAIR ID [HEX]      push notification ID with the body HEX to the player of CHAIR
//   table-info CHAIR         push the table info (211160) to the player of CHAIR, as a resync
//   hold-ready CHAIR         the robot on CHAIR no longer readies after a round (a slow player)
//   drop CHAIR               close the connection of the player of CHAIR (he is gone)

#include <string>

class CServerConnections;
class CTableServer;

// Runs one line; false (and a reason) when it is not a control.
bool RunTestControl(const std::string& line, CTableServer& table, CServerConnections& connections, std::string& error);
