# Checks of the shipped data: the database asset, the masters (through the
# game's own reader), and the pictures, sounds and fonts of the generated pack
# (and the local house-ad server's files beside it).
# Each needs the pack built first.
set(asset_tests ${CMAKE_CURRENT_LIST_DIR})

tasselfin_test(test_assets_database
  SOURCES ${asset_tests}/test_database.cpp
  LIBS SQLite::SQLite3 test_support)

tasselfin_test(test_assets_masters
  SOURCES ${asset_tests}/test_masters.cpp ${asset_tests}/MasterRules.cpp
  LIBS game test_support)

tasselfin_test(test_assets_pack
  SOURCES ${asset_tests}/test_pack_contents.cpp ${asset_tests}/test_fonts.cpp
          ${asset_tests}/test_pack_streams.cpp ${asset_tests}/PictureInventory.cpp
  LIBS game test_support)
add_dependencies(test_assets_pack house_ads)

# The game's screens on the shipped pack: what the texture cache keeps over a tour of them.
tasselfin_test(test_assets_textures
  SOURCES ${asset_tests}/test_texture_memory.cpp
  LIBS game test_support)

foreach(t test_assets_database test_assets_masters test_assets_pack test_assets_textures)
  add_dependencies(${t} asset_pack)
endforeach()
