# The JNI bridge's test: Java stand-ins for the host's classes call the bridge's entry points and take its calls,
# and a probe library of the test's own reads the game back.

find_package(Java REQUIRED COMPONENTS Runtime Development)
include(UseJava)

set(jni_test "${CMAKE_CURRENT_SOURCE_DIR}/host/jni")
add_library(mirvo_jni_probe SHARED "${jni_test}/JniProbe.cpp")
target_link_libraries(mirvo_jni_probe PRIVATE mirvo_jni)

add_jar(mirvo_jni_test
    SOURCES "${jni_test}/java/org/mirvo/game/AppActivity.java" "${jni_test}/java/org/mirvo/game/GetPoint.java"
            "${jni_test}/java/org/mirvo/game/SharedSdk.java" "${jni_test}/java/org/mirvo/test/Probe.java"
            "${jni_test}/java/org/mirvo/test/BridgeTest.java"
    OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/jni")
add_jar(mirvo_jni_bare_test
    SOURCES "${jni_test}/bare/org/mirvo/game/AppActivity.java" "${jni_test}/java/org/mirvo/test/Probe.java"
            "${jni_test}/bare/org/mirvo/test/BareActivityTest.java"
    OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/jni")
add_dependencies(mirvo_jni_test mirvo_jni_probe)
add_dependencies(mirvo_jni_bare_test mirvo_jni_probe)

# The JVM is no sanitized program, so the sanitizers' runtime goes in first; the JVM's own signals and memory
# are its business.
set(jni_environment "")
if(MIRVO_SANITIZERS MATCHES "address")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
        OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(jni_environment "LD_PRELOAD=${asan_runtime}" "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()

foreach(test IN ITEMS "JniBridge;mirvo_jni_test;org.mirvo.test.BridgeTest"
                      "JniBridgeBareActivity;mirvo_jni_bare_test;org.mirvo.test.BareActivityTest")
    list(GET test 0 name)
    list(GET test 1 jar)
    list(GET test 2 main)
    get_target_property(jar_file ${jar} JAR_FILE)
    add_test(NAME ${name} COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni
        "-Djava.library.path=$<TARGET_FILE_DIR:mirvo_jni_probe>" -cp "${jar_file}" ${main})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${jni_environment}")
endforeach()
