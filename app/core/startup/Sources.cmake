# How the program starts and ends: the start argument, one running instance, the run's own work
# folder and settings. No widgets: the program entry shows the windows.
zel_library(zel_startup
    SOURCES
        startup/ProgramRun.cpp
        startup/QuitOnSignal.cpp
        startup/SingleInstance.cpp
        startup/StartArgument.cpp
    PUBLIC_DEPS zel_core Qt6::Core
)
