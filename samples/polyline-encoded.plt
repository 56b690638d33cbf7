IN;SP1;
PE<=gÎgÎOÞ¿¿OÞPÞ¿¿PÞ;
PE7<=?\bG~OD`_XqO?`XqP?`;
PE<=xíGMÀ?QûÎ;
PU0,0;SP0;
