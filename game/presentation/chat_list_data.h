// The hero's chatter: one authored list of short lines per kind of moment, read from data/chat/.
#pragma once

#include <string>
#include <vector>

namespace game {

struct ChatListData {
    std::vector<std::string> List;
};

// The four lists the battle's chatter draws from.
struct ChatLists {
    ChatListData Common;  // the opening lines
    ChatListData Cell;    // after a chain of cells
    ChatListData Bomb;    // after a bomb
    ChatListData Hurt;    // after a hit
};

// Reads data/chat/common.json, cell.json, bomb.json and hurt.json under dataDirectory, each
// {"List": ["line", ...]}: at least one line, none empty. Throws DataError naming the file and place.
ChatLists LoadChatLists(const std::string& dataDirectory);

}  // namespace game
