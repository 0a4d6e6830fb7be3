#pragma once

#include "engine/Label.h"
#include "engine/Sprite.h"

#include <cstdint>

namespace mirvo {

class GameTimer;
class GameUI;

/// One question of the duel just played as a still picture, the way the answer scene looked when it was solved:
/// the head-up display, a clock, the question's plate and text, its grid with the answer written in green, and
/// the sixteen candidates, which take no touch. A caller adds it wherever the picture is wanted. Building it
/// needs the duel's question list in the data store, and it sets the game mode to the duel and takes over the
/// board's deal and chosen word.
class JieSuanImage : public Sprite {
public:
    /// What the picture is made from; it reads only the question's number.
    struct sInitData {
        int TopicNum = 1; ///< 1-based, in the question list of the duel entered last
        int Score = 0;
        int Seconds = 0;
        std::uint64_t QuestionId = 0;
    };

    /// The finished picture, or null.
    static Handle<JieSuanImage> createImage(sInitData data);
    void RemoveJieSuanImage();

    const sInitData& initData() const { return m_initData; }
    const Label& questionLabel() const { return *m_timuLabel; }

    /// The candidates of the picture stand a little wider apart than the scene's.
    static constexpr int kPictureStep = 120;

private:
    bool init();
    void InitImageData(const sInitData& data);
    void AddTimer();
    void CreateGameUi();
    void AddTimo();
    void addPVPGrid(const std::string& file, const std::string& key);
    void AddChosenWord_();
    void AddTimoLable(const std::string& text);

    sInitData m_initData;
    Handle<GameUI> m_gameUI;
    Handle<GameTimer> m_gameTimer;
    Handle<Label> m_timuLabel;
    int m_question = 0;
};

} // namespace mirvo
