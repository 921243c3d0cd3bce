#include "game/presentation/chat_list_data.h"

#include "game/data/data_error.h"
#include "game/data/data_reads.h"

namespace game {

namespace {

ChatListData ReadChatListFile(const std::string& directory, const char* fileName) {
    const data::DataFile file(directory, fileName);
    data::JsonNode root = file.Root();
    root.Object({"List"});
    constexpr const char* kLines = "a list of at least one line of chatter";
    constexpr const char* kLine = "a line of chatter, not empty";
    ChatListData out;
    data::JsonNode list = root.Member("List", kLines);
    for (const data::JsonNode& line : list.Items(kLines)) {
        std::string text = line.String(kLine);
        // An empty line would pop an empty bubble.
        if (text.empty()) line.Fail(kLine);
        out.List.push_back(std::move(text));
    }
    // A bubble draws its line from the list; an empty list has nothing to draw.
    if (out.List.empty()) list.Fail(kLines);
    return out;
}

}  // namespace

ChatLists LoadChatLists(const std::string& dataDirectory) {
    const std::string dir = dataDirectory + "/chat";
    ChatLists lists;
    lists.Common = ReadChatListFile(dir, "common.json");
    lists.Cell = ReadChatListFile(dir, "cell.json");
    lists.Bomb = ReadChatListFile(dir, "bomb.json");
    lists.Hurt = ReadChatListFile(dir, "hurt.json");
    return lists;
}

}  // namespace game
