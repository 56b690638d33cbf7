IN;SP1;
PE<=gÎgÎOÞ¿¿OÞPÞ¿¿PÞ;
PE7<=?\bG~OD`_XqO?`XqP?`;
PE<=xíGMÀ?aÒÎ;
PU0,0;SP0;
