# Pictures and text of a movie: the lossless bitmap tags beside zlib on the
# same rows, and the fonts and texts of 20 and 40 pages of characters.
target_link_libraries(${name} PRIVATE Flash_engine)
