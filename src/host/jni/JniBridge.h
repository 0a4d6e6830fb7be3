#pragma once

// The bridge over JNI, for a host activity on a phone. The activity's class is org.mirvo.game.AppActivity with
// the static method JniCall(int, int, String, String); the host's classes GetPoint, AppActivity and SharedSdk of
// the same package declare the native entry points below. Loading the library connects the bridge.

#include <jni.h>

#include <string>

namespace mirvo::jni {

/// The host's class whose static method takes the game's calls.
inline constexpr char kActivityClass[] = "org/mirvo/game/AppActivity";
inline constexpr char kCallMethod[] = "JniCall";
inline constexpr char kCallSignature[] = "(IILjava/lang/String;Ljava/lang/String;)V";

} // namespace mirvo::jni

/// The bytes of a host string in the GB2312 charset; the empty text for a null string, one of no bytes, or one
/// that cannot be converted. Serves for digits and for texts that are only kept or logged, not shown.
std::string JStringToCString(JNIEnv* env, jstring text);

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);

JNIEXPORT void JNICALL Java_org_mirvo_game_GetPoint_ReturnPoint(JNIEnv* env, jobject caller, jstring first,
                                                                jstring second, jstring city);
JNIEXPORT void JNICALL Java_org_mirvo_game_GetPoint_getGiftResult(JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_org_mirvo_game_GetPoint_getNetState(JNIEnv* env, jobject caller, jstring state);
JNIEXPORT void JNICALL Java_org_mirvo_game_AppActivity_getImei(JNIEnv* env, jobject caller, jstring deviceId);
JNIEXPORT void JNICALL Java_org_mirvo_game_SharedSdk_SharedSuccseeIsOk(JNIEnv* env, jobject caller, jstring result);
}
