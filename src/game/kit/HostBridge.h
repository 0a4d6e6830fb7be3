#pragma once

// The bridge between the game and the host it runs in: the calls the game makes on the host, and what the host
// reports back. A phone's host answers over JNI; the desktop host answers for itself. Both speak these codes.

#include "engine/Singleton.h"

#include <optional>
#include <string>

namespace mirvo {

/// The first number of a call on the host.
enum HostCallCode : int {
    HOST_START_SHAKE = 0,     ///< report every shake of the phone from now on
    HOST_STOP_SHAKE = 1,      ///< stop reporting shakes
    HOST_COPY = 3,            ///< put the first text on the clipboard
    HOST_SHARE = 40,          ///< share the first text and the picture file named by the second, then report the end
    HOST_OPEN_SOCIAL_APP = 50 ///< open the social messaging app
};

/// Posted, with no object, for a shake of the phone while the host reports shakes.
inline constexpr char kNotificationYaoLiWu[] = "YaoLiWu";

/// The gestures of a phone that the game asks for.
enum class PhoneGesture { Shake, ReturnFromShare };

/// The host as the game calls it. Connected through `Seam<HostBridge>` by the host; without one, calls are
/// only logged.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// One call: the code, a second number and two texts, empty where the code has none.
    virtual void call(int code, int second, const std::string& text, const std::string& extra) = 0;
    /// What the player does on this host in place of the gesture, for a line beside the game's own text; empty
    /// where the gesture is the device's own.
    virtual std::string gestureHint(PhoneGesture gesture) const {
        (void)gesture;
        return {};
    }
};

/// The connected host's hint for the gesture, or empty.
std::string gestureHint(PhoneGesture gesture);

/// Makes the calls on the host. The established name says where a phone's host answers.
class CallToJava : public Singleton<CallToJava> {
public:
    static CallToJava* genInstance() { return getInstance(); }

    void CalltoJava(int code, int second, const std::string& text, const std::string& extra);
};

/// What the host reports to the game, each on the main thread. The hosts turn their own strings into these
/// texts first; an absent text is one the host could not give.
namespace host {

/// Where the player is: two location texts, kept and never read, and the city; without a city the player's
/// city becomes the store's fixed default.
void ReturnPoint(const std::string& first, const std::string& second, const std::optional<std::string>& city);
/// The phone was shaken.
void getGiftResult();
/// The network state as a decimal number: anything but 0 is on; a text without leading digits is off.
void getNetState(const std::string& state);
/// The device id; an absent one leaves the stored id as it was.
void getImei(const std::optional<std::string>& deviceId);
/// A share ended; "1" is a success, which the server is told of.
void SharedSuccseeIsOk(const std::string& result);

} // namespace host

} // namespace mirvo
