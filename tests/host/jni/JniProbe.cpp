// Native methods for the JNI bridge's test only: they let the Java side start the game's calls and read back what
// the bridge did to the game. Loaded after the bridge itself, in the same process.

#include "engine/FileUtils.h"
#include "engine/NotificationCentre.h"
#include "engine/Singleton.h"
#include "game/kit/HostBridge.h"
#include "game/kit/Sharing.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "host/jni/JniBridge.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace mirvo {
namespace {

/// Notes each message as its id in hex, with the suspend flag of a heartbeat action.
class RecordingOutbox final : public Outbox {
public:
    // The message arrives as the lite base, so the suspend flag is reached by writing it to bytes
    // and parsing those as the concrete type. An id of 26 is noted as 1a; the connection kind is
    // dropped.
    void send(ConnectionKind, MessageId id, const google::protobuf::MessageLite& message) override {
        std::string entry = fmt::format("{:x}", static_cast<unsigned>(id));
        if (id == MessageId::HeartbeatAction) {
            msg::HeartbeatAction action;
            action.ParseFromString(message.SerializePartialAsString());
            entry += fmt::format(":{}", action.is_suspend());
        }
        sent.push_back(entry);
    }
    std::vector<std::string> sent;
};

// Built on the first call and kept until the process ends, so the pointer that reset hands to the
// seam stays valid between calls.
RecordingOutbox& outbox() {
    static RecordingOutbox recorder;
    return recorder;
}

int& shakes() {
    static int count = 0;
    return count;
}

// Static, so that the subscription outlasts the reset call that makes it.
Subscription& shakeSubscription() {
    static Subscription subscription;
    return subscription;
}

/// The string's UTF-8 bytes, through Java's own encoder: JNI's modified UTF-8 would spoil emoji.
std::string text(JNIEnv* env, jstring string) {
    // A null string from Java reads as empty, so callers may pass null for a text.
    if (!string) {
        return {};
    }
    jclass stringClass = env->GetObjectClass(string);
    const jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env->NewStringUTF("UTF-8");
    auto* bytes = static_cast<jbyteArray>(env->CallObjectMethod(string, getBytes, charset));
    // Nearly all JNI calls are forbidden while an exception is pending, so it is logged and
    // cleared before returning an empty text.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return {};
    }
    // The length counts bytes, not characters: an emoji such as U+1F600 takes 4 here, where
    // modified UTF-8 would spend 6 on its surrogate pair.
    std::string copy(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(copy.size()), reinterpret_cast<jbyte*>(copy.data()));
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return copy;
}

} // namespace
} // namespace mirvo

using namespace mirvo;

extern "C" {

// Call this before the other probes: it puts the recorder in the outbox's place and starts both
// the sent list and the shake count from nothing.
JNIEXPORT void JNICALL Java_org_mirvo_test_Probe_reset(JNIEnv* env, jclass, jstring writable) {
    FileUtils::getInstance()->setWritablePath(text(env, writable));
    Seam<Outbox>::connect(&outbox());
    outbox().sent.clear();
    shakes() = 0;
    shakeSubscription() =
        NotificationCentre::getInstance()->observe(kNotificationYaoLiWu, [](const Value&) { ++shakes(); });
}

JNIEXPORT jstring JNICALL Java_org_mirvo_test_Probe_imei(JNIEnv* env, jclass) {
    return env->NewStringUTF(DataManagement::getInstance()->_imei.c_str());
}

JNIEXPORT jboolean JNICALL Java_org_mirvo_test_Probe_networkOn(JNIEnv*, jclass) {
    return DataManagement::getInstance()->_isNetworkOn ? JNI_TRUE : JNI_FALSE;
}

// The separators stay when a field is empty, so three empty fields read as "||".
JNIEXPORT jstring JNICALL Java_org_mirvo_test_Probe_location(JNIEnv* env, jclass) {
    const OwnInformation& own = DataManagement::getInstance()->_userData._OwnInformation;
    return env->NewStringUTF((own._pointCallData + "|" + own._pointData + "|" + own._city).c_str());
}

JNIEXPORT void JNICALL Java_org_mirvo_test_Probe_share(JNIEnv* env, jclass, jint kind, jstring caption) {
    C_share::getInstace()->C_shareCallToJave(static_cast<Shared_>(kind), 0, text(env, caption));
}

// Java passes second ahead of first, while the bridge call takes code, second, first, extra in
// that same order; the two strings go through text(), so null becomes empty.
JNIEXPORT void JNICALL Java_org_mirvo_test_Probe_call(JNIEnv* env, jclass, jint code, jint second, jstring first,
                                                      jstring extra) {
    CallToJava::genInstance()->CalltoJava(code, second, text(env, first), text(env, extra));
}

JNIEXPORT jstring JNICALL Java_org_mirvo_test_Probe_sent(JNIEnv* env, jclass) {
    std::string joined;
    for (const auto& entry : outbox().sent) {
        // Each entry holds at least one hex digit, so joined is empty only before the first one:
        // 1a and 2b give "1a,2b".
        joined += (joined.empty() ? "" : ",") + entry;
    }
    return env->NewStringUTF(joined.c_str());
}

JNIEXPORT jint JNICALL Java_org_mirvo_test_Probe_shakes(JNIEnv*, jclass) {
    return shakes();
}

// Returns the bridge's converted bytes as an array, since a Java string would decode them again
// and hide what the conversion produced.
JNIEXPORT jbyteArray JNICALL Java_org_mirvo_test_Probe_converted(JNIEnv* env, jclass, jstring string) {
    const std::string bytes = JStringToCString(env, string);
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
}

} // extern "C"
