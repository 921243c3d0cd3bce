/*
 * Reads the hero's four chatter files and refuses a bad one at load time, before a bubble could
 * draw from it. LoadChatLists sends each file through ReadChatListFile, and the DefinitionOf
 * specialisation holds the shape and limits that file has to meet.
 */
#include "game/presentation/chat_list_data.h"

#include "game/reading/data_error.h"
#include "game/reading/definition.h"

namespace game {

namespace data {
template <>
struct DefinitionOf<ChatListData> {
    static constexpr auto Members() {
        // A bubble draws its line from the list; an empty list has nothing to draw.
        return std::tuple{Member{"List", &ChatListData::List}
                              .Required()
                              .Expect("a list of at least one line of chatter")
                              .NotEmpty("a list of at least one line of chatter")
                              .AtMostItems(1000)
                              .Items("a line of chatter, not empty")};
    }
    // The loop goes line by line so that the failure can point at the index of the first empty
    // one: with two good lines and an empty third, i is 2.
    static void Check(ChatListData& list, const Place& place, Loader&) {
        // An empty line would pop an empty bubble.
        for (size_t i = 0; i < list.List.size(); ++i)
            if (list.List[i].empty()) place.Item("List", i).Fail("a line of chatter, not empty");
    }
};
}  // namespace data

namespace {

ChatListData ReadChatListFile(const std::string& directory, const char* fileName) {
    const data::DataFile file(directory, fileName);
    data::Loader loader;
    return loader.Read<ChatListData>(file.Root());
}

}  // namespace

// The first bad file throws, so the caller gets all four lists or none.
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
