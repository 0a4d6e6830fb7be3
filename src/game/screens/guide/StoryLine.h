#pragma once

#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "tables/Value.h"

#include <string>

namespace mirvo {

class Label;
class NineSliceSprite;
class Sprite;

/// The tutorial's stories; a screen opens one by its id through the tutorial overlay, and its end acts back on
/// the overlay or on the game.
enum e_StoryType : int {
    ST_NONE = 0,
    ST_FIRST_MATCH_INTRO = 1,  ///< the guided first duel, before play; its end starts the game
    ST_FIRST_MATCH_NEXT = 2,   ///< the guided first duel, its first question announced
    ST_FIRST_MATCH_ANSWER = 3, ///< the guided first duel, a wrong character chosen
    ST_MENU_GROWTH_ROAD = 4,   ///< the main menu, pointing at the growth road
    ST_GROWTH_ROAD_MAP = 5,    ///< the growth-road map, pointing at the first school
    ST_PVE_SWIPE = 6,          ///< the first growth-road level, choosing a word by a swipe
    ST_FIRST_MATCH_RESULT = 7, ///< the result of the guided first duel
    ST_PVE_FIRST_QUESTION = 8, ///< the first growth-road level, its first question
    ST_MENU_ACHIEVEMENTS = 9,  ///< the main menu, pointing at the achievements
    ST_ACHIEVEMENT_PAGE = 10,  ///< the achievements page
    ST_ACHIEVEMENT_POPUP = 11, ///< the first achievement's details
    ST_ACHIEVEMENT_DONE = 12,  ///< the first title worn
    ST_EXCHANGE_HINT_1 = 13,   ///< four remarks about the exchange tickets, one picked at random
    ST_EXCHANGE_HINT_2 = 14,
    ST_EXCHANGE_HINT_3 = 15,
    ST_EXCHANGE_HINT_4 = 16,
    ST_PVP_UNLOCKED = 17,    ///< a growth-road result, duels open
    ST_LAST_WITH_ENDING = 24 ///< ids up to here have an ending; those after 17 are opened by no screen
};

/// The stories' file: story id → line number → its "word" and the "type" of its speaker.
inline constexpr char kStoryFile[] = "gamedata/juqing.plist";

/// The story dialogue box of the tutorial: a frame in the lower part of the screen that tells a short story one
/// line at a time, with the portrait of whoever speaks it, and goes on at a tap anywhere. After the last line it
/// runs its story's ending. Only the tutorial overlay opens it, as its own child.
class StoryLine : public Layer {
public:
    /// Layout 2 is the overlay's: the story's other speaker on the right. Layouts 1 and 3 start with the player's
    /// figure on the left or the right.
    static Handle<StoryLine> CreateJuqingKuang(int layout, Size box, e_StoryType id);

    /// Shows one line of a speaker: 1 the player on the left, 2 the model child and 3 mum on the right. Any other
    /// type changes neither the portrait nor the text.
    void resetjuqing(int type, const std::string& text);
    /// Shows the next line, or runs the ending after the last; the scheduler calls it 0.1 s after a tap.
    void ShowNext(float elapsed);

    e_StoryType storyId() const { return _storyId; }
    int lineCount() const { return _lineCount; }
    /// The number of the line the next tap shows.
    int nextLine() const { return _nextLine; }

    /// How long after a tap the next line comes.
    static constexpr float kAdvanceDelay = 0.1f;

    /// A story told during a level holds the level's clock from when it shows until it goes.
    void onEnter() override;
    void onExit() override;

private:
    bool initjuqingKuang(int layout, Size box, e_StoryType id);
    bool init();
    /// The story's lines by number, or null when the file has no such story.
    const ValueMap* lines() const;
    /// Line `number` of the story: its speaker type and text; a line that is missing reads as type 0, no text.
    std::pair<int, std::string> line(int number) const;
    /// The story's ending, on the overlay the data store has registered.
    void end();

    e_StoryType _storyId = ST_NONE;
    ValueMap _juqingData;
    int _lineCount = 0;
    int _nextLine = 1;
    bool _holdsClock = false;
    Handle<NineSliceSprite> _kuang;
    Handle<Sprite> _headSprite;
    Handle<Label> _wordLabel;
};

} // namespace mirvo
