# Cross toolchain for the ARM runtime tree: 32-bit ARM Linux, EABI soft-float (armel), ARMv5TE.
# Executables are fully static and non-PIE, and run under qemu-arm when not on an ARM board.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_ASM_COMPILER arm-linux-gnueabi-gcc)

set(BREVANIC_ARCH_FLAGS "-marm -march=armv5te -mfloat-abi=soft -fno-pie")
set(CMAKE_C_FLAGS_INIT "${BREVANIC_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${BREVANIC_ARCH_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "${BREVANIC_ARCH_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -no-pie")
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm926)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
