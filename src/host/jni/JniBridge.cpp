#include "host/jni/JniBridge.h"

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "game/kit/HostBridge.h"

#include <optional>

namespace mirvo::jni {
namespace {

/// Deletes a local reference when it goes, so that a long run of calls from native code does not fill the
/// JVM's table of them.
template <class Ref>
class Local {
public:
    Local(JNIEnv* env, Ref ref) : m_env(env), m_ref(ref) {}
    ~Local() {
        if (m_ref) {
            m_env->DeleteLocalRef(m_ref);
        }
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    Ref get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env;
    Ref m_ref;
};

/// Clears a pending Java exception; true when there was one.
bool cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

/// A host string made from the text's UTF-8 bytes. JNI's own NewStringUTF reads modified UTF-8, which would
/// garble characters outside the basic plane, such as emoji.
jstring hostString(JNIEnv* env, const std::string& text) {
    Local<jbyteArray> bytes(env, env->NewByteArray(static_cast<jsize>(text.size())));
    Local<jclass> stringClass(env, env->FindClass("java/lang/String"));
    Local<jstring> charset(env, env->NewStringUTF("UTF-8"));
    if (!bytes || !stringClass || !charset) {
        cleared(env);
        return nullptr;
    }
    env->SetByteArrayRegion(bytes.get(), 0, static_cast<jsize>(text.size()),
                            reinterpret_cast<const jbyte*>(text.data()));
    const jmethodID construct = env->GetMethodID(stringClass.get(), "<init>", "([BLjava/lang/String;)V");
    if (!construct) {
        cleared(env);
        return nullptr;
    }
    auto* made = static_cast<jstring>(env->NewObject(stringClass.get(), construct, bytes.get(), charset.get()));
    return cleared(env) ? nullptr : made;
}

/// The characters of a host string as the host hands them over, in UTF-8; nullopt for a null string or when
/// they cannot be had.
std::optional<std::string> utf8(JNIEnv* env, jstring text) {
    if (!text) {
        return std::nullopt;
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        cleared(env);
        return std::nullopt;
    }
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

/// The host as the game calls it over JNI.
class JniHost final : public HostBridge {
public:
    void attach(JavaVM* vm, JNIEnv* env) {
        m_vm = vm;
        // Classes of the host are found only through the loader of the library's caller, which is in force
        // while the library loads; later calls may come from elsewhere, so the class is kept now.
        Local<jclass> activity(env, env->FindClass(kActivityClass));
        if (!activity) {
            cleared(env);
            log::warning("The host has no class {}; calls on it are only logged", kActivityClass);
            return;
        }
        m_activity = static_cast<jclass>(env->NewGlobalRef(activity.get()));
    }

    void detach(JNIEnv* env) {
        if (m_activity && env) {
            env->DeleteGlobalRef(m_activity);
        }
        m_activity = nullptr;
        m_vm = nullptr;
    }

    void call(int code, int second, const std::string& text, const std::string& extra) override {
        JNIEnv* env = nullptr;
        if (!m_vm || m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !m_activity) {
            log::warning("No host activity to take call {}", code);
            return;
        }
        const jmethodID method = env->GetStaticMethodID(m_activity, kCallMethod, kCallSignature);
        if (!method) {
            cleared(env);
            log::info("The host activity has no {}; call {} goes nowhere", kCallMethod, code);
            return;
        }
        log::debug("Found {} on the host activity for call {}", kCallMethod, code);
        Local<jstring> first(env, hostString(env, text));
        Local<jstring> last(env, hostString(env, extra));
        env->CallStaticVoidMethod(m_activity, method, static_cast<jint>(code), static_cast<jint>(second), first.get(),
                                  last.get());
        if (cleared(env)) {
            log::warning("The host activity threw on call {}", code);
        }
    }

private:
    JavaVM* m_vm = nullptr;
    jclass m_activity = nullptr;
};

JniHost& theHost() {
    static JniHost host;
    return host;
}

} // namespace
} // namespace mirvo::jni

using namespace mirvo;

std::string JStringToCString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    jni::Local<jclass> stringClass(env, env->GetObjectClass(text));
    const jmethodID getBytes =
        stringClass ? env->GetMethodID(stringClass.get(), "getBytes", "(Ljava/lang/String;)[B") : nullptr;
    jni::Local<jstring> charset(env, env->NewStringUTF("GB2312"));
    if (!getBytes || !charset) {
        jni::cleared(env);
        return {};
    }
    jni::Local<jbyteArray> bytes(env, static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset.get())));
    if (jni::cleared(env) || !bytes) {
        return {};
    }
    const jsize length = env->GetArrayLength(bytes.get());
    std::string converted(static_cast<std::size_t>(length), '\0');
    if (length > 0) {
        env->GetByteArrayRegion(bytes.get(), 0, length, reinterpret_cast<jbyte*>(converted.data()));
    }
    return converted;
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    jni::theHost().attach(vm, env);
    Seam<HostBridge>::connect(&jni::theHost());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        env = nullptr;
    }
    Seam<HostBridge>::connect(nullptr);
    jni::theHost().detach(env);
}

JNIEXPORT void JNICALL Java_org_mirvo_game_GetPoint_ReturnPoint(JNIEnv* env, jobject, jstring first, jstring second,
                                                                jstring city) {
    host::ReturnPoint(JStringToCString(env, first), JStringToCString(env, second), jni::utf8(env, city));
}

JNIEXPORT void JNICALL Java_org_mirvo_game_GetPoint_getGiftResult(JNIEnv*, jobject) {
    host::getGiftResult();
}

JNIEXPORT void JNICALL Java_org_mirvo_game_GetPoint_getNetState(JNIEnv* env, jobject, jstring state) {
    host::getNetState(JStringToCString(env, state));
}

JNIEXPORT void JNICALL Java_org_mirvo_game_AppActivity_getImei(JNIEnv* env, jobject, jstring deviceId) {
    host::getImei(jni::utf8(env, deviceId));
}

JNIEXPORT void JNICALL Java_org_mirvo_game_SharedSdk_SharedSuccseeIsOk(JNIEnv* env, jobject, jstring result) {
    host::SharedSuccseeIsOk(JStringToCString(env, result));
}

} // extern "C"
