# The main window as a library (the window tests link it) and the game itself.
add_library(dorvane_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BoardView.cpp ${CMAKE_CURRENT_LIST_DIR}/BoardView.h
  ${CMAKE_CURRENT_LIST_DIR}/FrmPrincipal.cpp ${CMAKE_CURRENT_LIST_DIR}/FrmPrincipal.h
  ${CMAKE_CURRENT_LIST_DIR}/Senales.cpp ${CMAKE_CURRENT_LIST_DIR}/Senales.h)
target_include_directories(dorvane_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(dorvane_ui PUBLIC dorvane_game dorvane_computer dorvane_dialogs dorvane_settings
  dorvane_help dorvane_assets Qt6::Widgets)

add_executable(dorvane ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(dorvane PRIVATE dorvane_ui)
add_dependencies(dorvane dorvane_runtime_assets dorvane_helpfiles)
install(TARGETS dorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
