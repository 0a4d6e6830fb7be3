#pragma once

#include "game/kit/Routes.h"
#include "game/model/Presenter.h"

namespace mirvo {

/// The routes as the whole game answers them: each opens the screen or popup of the feature that builds it.
/// A feature that is not built yet keeps the default, which opens nothing and says so in the log.
class AppRoutes final : public Routes {
public:
    Handle<Node> tipFrame(const std::string& text) override;
    Handle<Node> networkErrorFrame(const std::string& text) override;
    void tellStory(int storyId) override;
    void closeConnection(ConnectionKind connection) override;
    void forceLogin() override;
    void reloginSilently() override;
    void guidedDuelReady() override;
    void guidedDuelNextQuestion() override;
    void guidedDuelResumeTimer() override;
    bool holdLevelClock() override;
    void releaseLevelClock() override;
    void openLoginScene() override;
    void openMainMenu() override;
    Handle<Node> settingsPage() override;
    Handle<Node> growthRoadScene() override;
    void openLevelPage(int school) override;
    void openLevelResult(const LevelResult& result) override;
    void openAnswerScene() override;
    Handle<Node> noStaminaFrame(const std::string& text) override;
    Handle<Node> portraitScreen(int kind, std::int64_t accountId, bool isNewStage) override;
    Handle<Node> playerCard(int kind, std::int64_t accountId) override;
    Handle<Node> friendsPage() override;
    Handle<Node> mailPage() override;
    Handle<Node> rankingPage() override;

    // Duels (DuelRoutes.cpp).
    Handle<Node> rematchInvitationFrame(const std::string& challenger, const std::string& text, int topic,
                                        Size size) override;
    Handle<Node> newPlayerStory() override;
    void startGuidedDuel() override;
    Handle<Node> challengeInboxScene() override;
    Handle<Node> topicChoiceScene() override;
    Handle<Node> matchingScene() override;
    void openMatchingScene() override;
    void openDuelResult() override;

    // The national competition (CompetitionRoutes.cpp).
    Handle<Node> competitionScene() override;
    void openCompetitionRoom() override;
    Handle<Node> competitionStartFrame(Size size) override;
    Handle<Node> competitionChoiceFrame(const std::string& text, Size size) override;
    Handle<Node> competitionResult(float seconds, std::int64_t rank) override;
    Handle<Node> prizeCodePopup(const std::string& body, int mailIndex) override;

    // The rewards and the economy (RewardRoutes.cpp).
    Handle<Node> shopPage() override;
    Handle<Node> tasksPage() override;
    Handle<Node> exchangePage() override;
    Handle<Node> activitiesPage() override;
    Handle<Node> shakeGiftScene() override;
    Handle<Node> achievementsScene() override;
    Handle<Node> achievementDetail(int achievementId) override;
};

/// What the model and the connections show of their own accord, over the running scene of the moment.
class AppPresenter final : public Presenter {
public:
    void showTip(const std::string& text) override;
    void showWaitOverlay() override;
    void showNetworkError(const std::string& text) override;
    void showNewAchievement(int achievementId, int zOrder) override;
};

} // namespace mirvo
