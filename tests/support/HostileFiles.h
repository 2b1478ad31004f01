// What a hostile user or a broken machine puts where the game expects its
// files: a named pipe that never ends, a link to /dev/zero, a folder, a file
// too long to be real; and a player who is not root, so that permissions
// decide as they do for players.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo::test {

void MakeFifo(const std::string& path);
void MakeLink(const std::string& path, const std::string& to);
void MakeFolder(const std::string& path);
// A file of that length that takes no room on the disk.
void MakeSparse(const std::string& path, int64_t bytes);

// Puts each kind of hostile file at path in turn (a folder, a named pipe, a
// link to /dev/zero, a file one byte longer than limit) and runs check with
// words the refusal must hold, failing the test when check waits on the pipe.
void ForEachHostileFile(const std::string& path, int64_t limit, const std::function<void(const char* says)>& check);

// Runs body and fails the test when it is still waiting on the named pipe
// fifo after a few seconds; the pipe is then opened and closed from the other
// end, so that body ends and the test goes on.
void Promptly(const std::string& fifo, const std::function<void()>& body);

// The user the player tests run as: root would write through every permission.
uint32_t PlayerUid();
// Makes path the player's (when the tests run as root).
void GiveToPlayer(const std::string& path);
// Makes path a user's other than the player; false where only root could.
bool GiveToSomeoneElse(const std::string& path);
// Runs body in a child process as the player and returns what it returned,
// or what it threw.
std::string AsPlayer(const std::function<std::string()>& body);

}  // namespace kelvo::test
